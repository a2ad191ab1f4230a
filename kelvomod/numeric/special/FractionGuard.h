#pragma once
// The settings of the continued fractions and series of the distributions'
// special functions: a denominator nearer 0 than kFractionTiny is replaced
// by it, and an evaluation stops once a term changes the result by less
// than kFractionTolerance.

#include <cmath>

namespace kelvo {

inline constexpr double kFractionTiny = 1e-100;
inline constexpr double kFractionTolerance = 1e-10;

inline double guardedDenominator(double v) {
  return std::fabs(v) < kFractionTiny ? kFractionTiny : v;
}

}  // namespace kelvo
