/*
 * Evaluates Student's t through the incomplete beta function and inverts it iteratively.
 * studentInv works on the positive side only: it takes a start from studentInvHill, refines it
 * with studentCdf and studentPdf, falls back to studentInvByBeta, and restores the sign last. The
 * upper-tail functions reuse the lower-tail ones by symmetry.
 */
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <cmath>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

namespace kelvo {

double studentCdf(double df, double t) {
  if (t == 0.0) return 0.5;
  if (df > 1e10) return normalCdf(t, 0.0, 1.0);
  const double t2 = t * t;
  double tail;
  if (std::fabs(t) < 0.01) {
    // Forms the small ratio directly: at df = 10 and t = 1e-9, 1 + t2 / df rounds to 1, and 1 - f
    // would be 0.
    tail = 0.5 * incompleteBeta(0.5, df / 2.0, t2 / (t2 + df), 1);
  } else {
    const double f = 1.0 / (1.0 + t2 / df);
    tail = t2 > df / 2.0 ? 0.5 * incompleteBeta(df / 2.0, 0.5, f, 0)
                         : 0.5 * incompleteBeta(0.5, df / 2.0, 1.0 - f, 1);
  }
  // tail is the probability beyond |t| on one side, so only a positive t needs the complement.
  return t > 0.0 ? 1.0 - tail : tail;
}

double studentCdfUpper(double df, double t) { return studentCdf(df, -t); }

namespace {

// Hill's approximation (Algorithm 396) of the t > 0 whose two-sided tail
// probability is p2, for df >= 1; about six correct digits.
double studentInvHill(double df, double p2) {
  const double a = 1.0 / (df - 0.5);
  const double b = 48.0 / (a * a);
  double c = ((20700.0 * a / b - 98.0) * a - 16.0) * a + 96.36;
  const double d = ((94.5 / (b + c) - 3.0) / b + 1.0) * std::sqrt(a * kPi / 2.0) * df;
  double y = std::pow(d * p2, 2.0 / df);
  if (y > 0.05 + a) {
    // x is negative here, and the expansions use that sign; squaring y afterwards removes it.
    const double x = normalInv(0.5 * p2, 0.0, 1.0);
    y = x * x;
    if (df < 5.0) c += 0.3 * (df - 4.5) * (x + 0.6);
    c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + b + c;
    y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / b + 1.0) * x;
    y = std::expm1(a * y * y);
  } else {
    y = ((1.0 / (((df + 6.0) / (df * y) - 0.089 * d - 0.822) * (df + 2.0) * 3.0) +
          0.5 / (df + 4.0)) * y - 1.0) * (df + 1.0) / (df + 2.0) + 1.0 / y;
  }
  return std::sqrt(df * y);
}

// The inverse incomplete beta at (df/2, 1/2): slower, for what Hill's start
// cannot reach.
double studentInvByBeta(double df, double c) {
  double t2;
  // The first form solves for y = df / (df + t2), the second for its complement. For c near 1, t2
  // is small and 1 / y - 1 would cancel.
  if (c <= 0.9) {
    const double y = betaIncInv(df / 2.0, 0.5, c, -1.0, 0);
    t2 = (1.0 / y - 1.0) * df;
  } else {
    const double y = betaIncInv(df / 2.0, 0.5, c, -1.0, 1);
    t2 = y * df / (1.0 - y);
  }
  return std::sqrt(t2);
}

}  // namespace

double studentInv(double df, double p) {
  if (p == 0.5) return 0.0;
  // One degree of freedom has a closed form: p = 0.75 gives -1 / tan(3 pi / 4) = 1.
  if (df == 1.0) return -1.0 / tanWrap(kPi * p);
  if (df > 1e10) return normalInv(p, 0.0, 1.0);
  // Two-sided tail probability: p = 0.025 and p = 0.975 both give 0.05.
  const double c = 2.0 * std::fmin(p, 1.0 - p);
  double t = kNaN;
  if (df >= 1.0 && c > 1e-300) {
    // Hill's start polished by Halley steps on the lower tail F(-t) = c/2
    // (the density's logarithmic derivative is -(df + 1) t / (df + t^2));
    // plain Newton steps where Halley's correction is large.
    t = studentInvHill(df, c);
    for (int step = 0; step < 6 && std::isfinite(t); ++step) {
      // Evaluating at -t keeps a small tail accurate. A tail still too large gives a positive s
      // and moves t outward.
      double s = (studentCdf(df, -t) - 0.5 * c) / studentPdf(df, t);
      const double halley = 1.0 - 0.5 * s * (df + 1.0) * t / (df + t * t);
      const bool halleyStep = halley > 0.5 && halley < 2.0;
      if (halleyStep) s /= halley;
      t += s;
      if (std::fabs(s) <= (halleyStep ? kHalleySettledStep : 4.0 * kEpsilon) * std::fabs(t)) break;
    }
  }
  // Also reached when the block above was skipped and t is still NaN.
  if (!(std::isfinite(t) && t > 0.0)) t = studentInvByBeta(df, c);
  return p < 0.5 ? -t : t;
}

double studentInvUpper(double df, double q) {
  // Without this case the negation below would return -0.0.
  if (q == 0.5) return 0.0;
  return -studentInv(df, q);
}

double studentPdf(double df, double t) {
  const double s = t * t;
  if (df == 1.0) return 1.0 / (kPi * (1.0 + s));
  if (df == 2.0) return std::pow(2.0 + s, -1.5);
  const double c = stirlingError((df + 1.0) / 2.0) - stirlingError(df / 2.0) -
                   devianceTerm(df / 2.0, (df + 1.0) / 2.0);
  const double h =
      df > s ? s / 2.0 - devianceTerm(df / 2.0, (s + df) / 2.0) : (df / 2.0) * log1pSafe(s / df);
  return std::exp(c - h) * kInvSqrtTwoPi / std::sqrt(1.0 + s / df);
}

double confidenceHalfWidthT(double alpha, double size, double stdev) {
  return stdev / std::sqrt(size) * studentInvUpper(size - 1.0, alpha / 2.0);
}

}  // namespace kelvo
