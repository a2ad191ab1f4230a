#pragma once
// The evaluator records of the gamma family: GammaMath (shape, scale) over
// the regularised incomplete gamma function, and ExponentialMath (mean
// beta) in closed form.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

struct GammaMath {
  double count = 3;  // values that follow; never read
  double shape = 0.0;
  double scale = 0.0;
  double cumulative = 1.0;  // non-zero: P(shape, x/scale); 0: the density

  // No parameter test; kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

struct ExponentialMath {
  double count = 2;  // values that follow; never read
  double beta = 0.0;
  double cumulative = 1.0;

  // 1 - e^(-x/beta) or e^(-x/beta)/beta; always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // -beta ln(1 - p) for 0 <= p < 1, +inf at 1, NaN elsewhere; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

// The gamma quantile of the classes and draws: 0 at p = 0, else the inverse
// regularised incomplete gamma times the scale.
double gammaQuantile(double shape, double scale, double p);

}  // namespace kelvo
