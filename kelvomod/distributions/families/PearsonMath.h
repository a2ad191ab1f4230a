#pragma once
// The evaluator records of the Pearson V, Pearson VI, F and Student
// classes, and the means and variances that their classes and sums share
// (NaN where the moment does not exist).

#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// The inverse gamma: 1/X is gamma with shape alpha and scale 1/beta.
struct Pearson5Math {
  double count = 3;  // values that follow; never read
  double alpha = 0.0;
  double beta = 0.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // 0 for x <= 0; kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

// The beta distribution of the second kind scaled by beta.
struct Pearson6Math {
  double count = 4;
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double beta = 0.0;
  double cumulative = 1.0;

  // 0 for x <= 0; kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

struct FMath {
  double count = 3;
  double df1 = 0.0;
  double df2 = 0.0;
  double cumulative = 1.0;

  // kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

struct StudentMath {
  double count = 4;
  double df = 0.0;
  double location = 0.0;  // not read
  double scale = 1.0;     // not read
  double cumulative = 1.0;

  // kEvalOutOfRange, nothing written, for df < 1; kEvalRejected when the
  // value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

double pearson5Mean(double alpha, double beta);
double pearson5Variance(double alpha, double beta);
double pearson6Mean(double alpha1, double alpha2, double beta);
double pearson6Variance(double alpha1, double alpha2, double beta);
double fMean(double df1, double df2);
double fVariance(double df1, double df2);
double studentMean(double df);
double studentVariance(double df);

}  // namespace kelvo
