/*
 * Recovers the ends of a triangle from two percentiles and its most likely value. The percentiles
 * are first brought to fractions, then bisection finds the cumulative probability q at the mode,
 * and triGenSupport turns q into the two ends. The steps must run in that order, as the later
 * formulas take fractions.
 */
#include "kelvomod/distributions/families/TriGenSupport.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

constexpr double kBracketWidth = 1e-6;
// Halving a bracket of finite ends below 1e-6 takes at most about 1100
// steps; the bound only guards against a bracket that stops shrinking.
constexpr int kMaxHalvings = 2000;

}  // namespace

void scaleTriGenPercentiles(TriGenParams& p) {
  if (p.topperc > 1.0) {
    p.botperc /= 100.0;
    p.topperc /= 100.0;
  }
}

double triGenModeResidual(const TriGenParams& p, double q) {
  const double f = std::sqrt(p.botperc / q);
  const double g = std::sqrt((1.0 - p.topperc) / (1.0 - q));
  const double below = (1.0 - g) * (p.likely - p.bottom);
  return q - below / ((1.0 - f) * (p.top - p.likely) + below);
}

double triGenModeProbability(const TriGenParams& p) {
  double a = p.botperc;
  double b = p.topperc;
  for (int i = 0; i < kMaxHalvings; ++i) {
    const bool finiteEnds = std::isfinite(a) && std::isfinite(b);
    // Returning a rather than the middle leaves the result less than 1e-6 from the other end of
    // the bracket.
    if (finiteEnds && std::fabs(a - b) < kBracketWidth) return a;
    const double ra = triGenModeResidual(p, a);
    if (!finiteEnds || ra * triGenModeResidual(p, b) > 0.0) break;
    const double mid = (a + b) / 2.0;
    // The half whose ends still differ in sign is kept. For 0, 5, 10 with percentiles 0.1 and 0.9
    // the end residuals are -0.9 and 0.9, and the first midpoint is already the root, 0.5.
    if (triGenModeResidual(p, mid) * ra > 0.0) a = mid;
    else b = mid;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

void triGenSupport(const TriGenParams& p, double q, double& lo, double& hi) {
  if (p.likely == p.bottom) {
    lo = p.bottom;
  } else {
    // On the rising side the cumulative probability grows with the square of the distance from lo,
    // so (bottom - lo) / (likely - lo) = f, which is solved for lo. With bottom 0, likely 5,
    // botperc 0.1 and q = 0.5, f is about 0.447 and lo about -4.05.
    const double f = std::sqrt(p.botperc / q);
    lo = (p.bottom - p.likely * f) / (1.0 - f);
  }
  if (p.likely == p.top) {
    hi = p.top;
  } else {
    const double g = std::sqrt((1.0 - p.topperc) / (1.0 - q));
    hi = (p.top - p.likely * g) / (1.0 - g);
  }
}

}  // namespace kelvo
