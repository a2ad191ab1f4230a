/*
 * Evaluates the beta cumulative or density through the scaled helpers and gives the closed-form
 * moments on [0, 1], which know nothing of a record's ends. A caller with other ends must scale
 * the variance by the squared width.
 */
#include "kelvomod/distributions/families/BetaMath.h"

#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

EvalStatus BetaMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? betaCdfScaled(alpha1, alpha2, x, upper, lower)
                           : betaPdfScaled(alpha1, alpha2, x, upper, lower);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double betaVariance(double a, double b) {
  const double c = a + b;
  return a * b / (c * c * (c + 1.0));
}

double betaSkewness(double a, double b) {
  const double c = a + b;
  return 2.0 * (b - a) / (c + 2.0) * std::sqrt((c + 1.0) / (a * b));
}

// Not the excess over 3: shapes 1 and 1, the flat case, give 36 / 20 = 1.8.
double betaKurtosis(double a, double b) {
  const double c = a + b;
  return 3.0 * (c + 1.0) * (2.0 * c * c + a * b * (c - 6.0)) / (a * b * (c + 2.0) * (c + 3.0));
}

}  // namespace kelvo
