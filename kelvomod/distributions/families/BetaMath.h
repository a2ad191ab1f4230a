#pragma once
// The evaluator record of the beta-type classes, BetaMath (two shapes on
// [lower, upper]), and the moments of the beta distribution on [0, 1].

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct BetaMath {
  double count = 5;  // values that follow; never read
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double lower = 0.0;
  double upper = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No parameter test; kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

// With c = a + b: a b/(c^2 (c + 1)), the skewness and the plain kurtosis.
double betaVariance(double a, double b);
double betaSkewness(double a, double b);
double betaKurtosis(double a, double b);

}  // namespace kelvo
