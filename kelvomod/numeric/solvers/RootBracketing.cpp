/*
 * Finds a root in two stages: bracketRootGolden widens an interval until it holds a sign change,
 * and solveIllinois narrows it by weighted chords. logGammaInverse chains the two over
 * logGammaResidual, passing the address of y as the context.
 */
#include "kelvomod/numeric/solvers/RootBracketing.h"

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

namespace kelvo {
namespace {

constexpr double kPhi = 1.618033988749895;
constexpr double kOnePlusPhi = 2.618033988749895;

}  // namespace

int bracketRootGolden(double& lo, double& hi, void* context, ResidualFunction f, int keepPositive) {
  double flo = f(context, lo);
  double fhi = f(context, hi);
  if (lo == hi) return 0;
  int positiveEvents = 0;
  for (int i = 0; i < 50; ++i) {
    if (flo * fhi <= 0.0) return 1;
    if (std::fabs(flo) <= 1e-4 || std::fabs(fhi) <= 1e-4) return 1;
    // The end with the smaller |f| is taken to be nearer the root and is pushed outward: [1, 2]
    // becomes [1, 3.618].
    if (std::fabs(fhi) <= std::fabs(flo)) {
      hi += kPhi * (hi - lo);
      fhi = f(context, hi);
      continue;
    }
    lo += kPhi * (lo - hi);
    if (lo <= 0.0 && keepPositive == 1) {
      if (++positiveEvents < 10) {
        // The weighted mean recovers the lower end before the widening, which is then halved. From
        // [1, 2] lo becomes -0.618, the mean gives 1 again, and lo ends at 0.5.
        lo = ((lo + kPhi * hi) / kOnePlusPhi) / 2.0;
        if (lo == 0.0) lo = 0.05;
      } else {
        lo = 0.1;
        positiveEvents = 0;
      }
    }
    flo = f(context, lo);
    if (std::isnan(flo)) {
      lo = (lo + kPhi * hi) / kOnePlusPhi;
      // The huge factor keeps the sign but makes this end look far from the root, so the next
      // widening moves hi.
      flo = f(context, lo) * kDoubleMax;
    }
  }
  return 0;
}

double solveIllinois(double a, double b, void* context, ResidualFunction f) {
  double fa = f(context, a);
  double fb = f(context, b);
  if (std::fabs(fb) <= kSqrtEpsilon) return b;
  if (std::fabs(fa) <= kSqrtEpsilon) return a;
  double lo = a;
  double hi = b;
  // The chord's zero: for x^2 - 2 on [1, 2] this is (-2 - 2) / (-1 - 2) = 4/3.
  double x = (b * fa - a * fb) / (fa - fb);
  int lowUpdates = 0;
  int highUpdates = 0;
  int evaluations = 0;
  // The Illinois weight halves the stale end's value from its second
  // consecutive survival on.
  const auto weight = [](int updates) { return updates < 2 ? 1.0 : std::pow(0.5, updates - 1); };
  do {
    const double fx = f(context, x);
    ++evaluations;
    double next;
    if (fx * fa >= 0.0) {
      // With no sign change on either side, or fx = 0, there is nothing to narrow.
      if (fx * fb >= 0.0) return x;
      ++lowUpdates;
      highUpdates = 0;
      lo = x;
      fa = fx;
      const double m = weight(lowUpdates);
      next = (hi * fx - x * m * fb) / (fx - m * fb);
    } else {
      ++highUpdates;
      lowUpdates = 0;
      hi = x;
      fb = fx;
      const double m = weight(highUpdates);
      next = (x * m * fa - lo * fx) / (m * fa - fx);
    }
    if (evaluations > 500) break;
    if (std::fabs(fx) <= kEpsilon) return next;
    x = next;
  } while (std::fabs(hi - lo) > 100.0 * kEpsilon * hi);
  return (hi + lo) / 2.0;
}

double logGammaResidual(void* target, double x) {
  // ln Gamma has its minimum just below 1.462; the large positive value keeps the search on the
  // rising branch.
  if (x < 1.462) return kDoubleMax;
  return logGamma(x) - *static_cast<const double*>(target);
}

double logGammaInverse(double y) {
  double lo = 1.462;
  double hi = 8.0;
  // For y = 20 both residuals are negative and hi is nearer, so it grows from 8 to about 18.58.
  if (!bracketRootGolden(lo, hi, &y, logGammaResidual, 1)) return kDoubleMax;
  return solveIllinois(lo, hi, &y, logGammaResidual);
}

}  // namespace kelvo
