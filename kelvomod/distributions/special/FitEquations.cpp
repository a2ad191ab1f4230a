/*
 * Supplies two objective functions for root finders, each writing its value through out. Only the
 * gamma equation reads the record, as an array of doubles.
 */
#include "kelvomod/distributions/special/FitEquations.h"

#include "kelvomod/distributions/special/Digamma.h"

#include <cmath>

namespace kelvo {

EvalStatus gammaShapeEquation(void* record, double x, double* out) {
  const double c = static_cast<const double*>(record)[1];
  *out = digamma(x) + c - std::log(x);
  return std::isfinite(*out) ? kEvalOk : kEvalFailed;
}

EvalStatus logarithmicMean(void*, double p, double* out) {
  *out = (p / (p - 1.0)) / std::log(1.0 - p);
  return kEvalOk;
}

}  // namespace kelvo
