#include "kelvomod/distributions/special/IncompleteGammaSeries.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/ContinuedFraction.h"
#include "kelvomod/numeric/special/FractionGuard.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// x^a e^-x / Gamma(a), the factor of both forms.
double prefactor(double a, double x) { return std::exp(a * std::log(x) - x - logGamma(a)); }

}  // namespace

// Both loops are bounded so that arguments outside their domains (NaN,
// infinities) cannot keep them from returning; they then give NaN.

double lowerGammaSeries(double a, double x) {
  if (x == 0.0) return 0.0;
  double ap = a;
  double del = 1.0 / a;
  double sum = del;
  for (int n = 0; n < kSeriesTermLimit; ++n) {
    ap += 1.0;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kFractionTolerance) return sum * prefactor(a, x);
  }
  return kNaN;
}

double upperGammaFraction(double a, double x) {
  double b = x + 1.0 - a;
  double c = 1.0 / kFractionTiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i <= kSeriesTermLimit; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = 1.0 / guardedDenominator(an * d + b);
    c = guardedDenominator(b + an / c);
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < kFractionTolerance) return h * prefactor(a, x);
  }
  return kNaN;
}

EvalStatus gammaUpperStatus(double a, double x, double& value) {
  if (x < 0.0 || a <= 0.0) return kEvalOutOfRange;
  const double p = x < a + 1.0 ? lowerGammaSeries(a, x) : 1.0 - upperGammaFraction(a, x);
  if (!std::isfinite(p)) return kEvalRejected;
  value = 1.0 - p;
  return kEvalOk;
}

}  // namespace kelvo
