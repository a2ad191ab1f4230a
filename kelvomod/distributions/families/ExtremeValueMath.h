#pragma once
// The extreme value (Gumbel) distribution of mode m and scale s in its
// maximum and minimum forms: the evaluator record that the two classes
// share, their moments and validity, and their fit. The draw and sum
// functions are CVariateGenerator::drawExtremeValue and sumExtremeValue.

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

#include <cstdint>

namespace kelvo {

struct ExtremeValueMath {
  double count = 4;  // values that follow; never read
  double m = 0.0;
  double s = 1.0;
  double minimum = 0.0;     // non-zero: the minimum form
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // Always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // -inf at 0, +inf at 1, NaN outside [0, 1]; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

// s > 0 and the 3 s and 23 s reaches of the form inside +-1e300 (NaN fails).
bool extremeValueDrawable(double m, double s, bool minimum);
double extremeValueMean(double m, double s, bool minimum);
double extremeValueVariance(double s);
double extremeValueMedian(double m, double s, bool minimum);
// Method of moments with 0.577 for Euler's constant (values[1..count]).
void fitExtremeValue(std::int32_t count, const double* values, bool minimum, double& m, double& s);

}  // namespace kelvo
