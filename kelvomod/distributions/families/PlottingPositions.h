#pragma once
// The empirical distribution through ascending values v[1..n]: value i has
// the cumulative probability c_i = (i - 0.3) / (n + 0.4), linear in between;
// nothing is interpolated below v_1 or above v_n.

#include <cstdint>

namespace kelvo {

// c_i at x = v_i (the first such i), interpolated between neighbours; the
// caller answers 0 below v_1 and 1 above v_n.
double plottingPositionCdf(std::int32_t n, const double* v, double x);
// The slope of the interval ending at the first v_i >= x (the first interval
// at x = v_1; +inf when it has no width). NaN for a single value, which has
// no interval; the caller answers 0 outside [v_1, v_n].
double plottingPositionDensity(std::int32_t n, const double* v, double x);
// v_1 for p <= c_1, v_n for p >= c_n, interpolated in between; NaN outside
// [0, 1] or without values.
double plottingPositionQuantile(std::int32_t n, const double* v, double p);

}  // namespace kelvo
