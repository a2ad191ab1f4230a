/*
 * Evaluates gamma and exponential probabilities, densities and quantiles, the gamma through scaled
 * helpers and the exponential in closed form.
 */
#include "kelvomod/distributions/families/GammaMath.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

EvalStatus GammaMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? gammaCdfScaled(shape, scale, x) : gammaPdfScaled(shape, scale, x);
  // The value is stored even when it is rejected, so callers must look at the status.
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

EvalStatus ExponentialMath::cdf(double x, double* out) const {
  // 1 - e^(-x/beta) formed without cancellation for small x.
  *out = cumulative != 0.0 ? -std::expm1(-x / beta) : std::exp(-x / beta) / beta;
  return kEvalOk;
}

EvalStatus ExponentialMath::quantile(double p, double* out) const {
  // A NaN p fails both comparisons and ends in the last branch.
  if (p == 1.0) *out = kInf;
  else if (p >= 0.0 && p < 1.0) *out = -beta * std::log1p(-p);
  else *out = kNaN;
  return kEvalOk;
}

double gammaQuantile(double shape, double scale, double p) {
  return p == 0.0 ? 0.0 : gammaInvScaled(shape, scale, p);
}

}  // namespace kelvo
