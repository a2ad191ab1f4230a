#pragma once
// The evaluator records of the double triangular, Kumaraswamy and
// reciprocal classes, and the raw moments of the last two.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// Two right triangles on [min, likely] and [likely, max] that meet at
// likely, with probability prob at or below it.
struct DblTriangMath {
  double count = 5;  // values that follow; never read
  double min = 0.0;
  double likely = 0.0;
  double max = 0.0;
  double prob = 0.5;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No parameter test; kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
  // The lower triangle for p <= prob (when prob > 0), else the upper one;
  // with prob 0, p = 0 gives likely. kEvalRejected when not finite.
  EvalStatus quantile(double p, double* out) const;
};

// Kumaraswamy with shapes alpha1, alpha2 scaled onto [min, max].
struct KumaraswamyMath {
  double count = 5;
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double min = 0.0;
  double max = 1.0;
  double cumulative = 1.0;

  // kEvalRejected with NaN for a shape <= 0 or min >= max.
  EvalStatus cdf(double x, double* out) const;
  EvalStatus quantile(double p, double* out) const;
};

// Density proportional to 1/x on [min, max].
struct ReciprocalMath {
  double count = 3;
  double min = 0.0;
  double max = 0.0;
  double cumulative = 1.0;

  // kEvalRejected with NaN for max <= min.
  EvalStatus cdf(double x, double* out) const;
  EvalStatus quantile(double p, double* out) const;
};

// Central moments from the first four raw moments r[0..3].
struct CentralMoments {
  double variance;
  double skewness;
  double kurtosis;  // plain, not the excess
};
CentralMoments centralFromRaw(const double (&r)[4]);

// The raw moments of the unscaled Kumaraswamy variable on [0, 1],
// alpha2 B(1 + n/alpha1, alpha2), n = 1..4.
void kumaraswamyRawMoments(double alpha1, double alpha2, double (&m)[4]);
// The raw moments of the reciprocal distribution, (max^n - min^n)/(n L),
// L = ln max - ln min, n = 1..4.
void reciprocalRawMoments(double min, double max, double (&r)[4]);

}  // namespace kelvo
