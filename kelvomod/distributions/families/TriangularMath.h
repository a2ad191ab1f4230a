#pragma once
// The triangular distribution on [min, max] with its mode: the evaluator
// record of the triangular classes, the moments, and the density,
// cumulative probability and quantile as the classes report them.

#include "kelvomod/numeric/special/EvaluatorStatus.h"

#include <cmath>

namespace kelvo {

struct TriangularMath {
  double count = 4;  // values that follow; never read
  double min = 0.0;
  double max = 0.0;
  double mode = 0.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalOutOfRange unless min <= mode <= max; kEvalRejected when the value
  // is not finite.
  EvalStatus cdf(double x, double* out) const;
  // kEvalOutOfRange for p outside [0, 1] or unless min <= mode <= max. The
  // quantile is kept inside [min, max].
  EvalStatus quantile(double p, double* out) const;
};

// The quantile at p in [0, 1] of the triangle min <= mode <= max, kept
// inside [min, max] (rounding must not carry it past an end). Inline and
// without branches, so that a loop over many p vectorises: one square root
// of the side's argument.
inline double triangleQuantileInside(double min, double mode, double max, double p) {
  const double width = max - min;
  const bool lowerSide = p <= (mode - min) / width;
  const double lowerArgument = width * p * (mode - min);
  const double upperArgument = (1.0 - p) * width * (max - mode);
  const double root = std::sqrt(lowerSide ? lowerArgument : upperArgument);
  const double x = lowerSide ? min + root : max - root;
  return x < min ? min : x > max ? max : x;
}

// Moments of the triangle with ends a < b and mode c.
double triangularMean(double a, double c, double b);
double triangularVariance(double a, double c, double b);
double triangularSkewness(double a, double c, double b);
inline constexpr double kTriangularKurtosis = 2.4;

// The class operations over the triangle [lo, hi]: density 0 at or outside
// the ends, cumulative probability 0 at or below lo and 1 at or above hi,
// the record in between; NaN on a nonzero status.
double triangleDensity(double lo, double mode, double hi, double x);
double triangleCumulative(double lo, double mode, double hi, double x);
double triangleQuantile(double lo, double mode, double hi, double p);

}  // namespace kelvo
