#pragma once
// Root and minimum bracketing and Brent's root finder over status objectives,
// behind the financial rate and yield solvers and the distribution fits.
// Results: 0 success, -1 iteration or expansion limit, -2 non-integral start
// in integer mode, -3 no usable bracket, any other value the objective's own
// status (returned unchanged at once).

#include <cstdint>

#include "kelvomod/numeric/solvers/SolverCallbacks.h"

namespace kelvo {

// Widens [lo, hi] outward by 1.6 times its width, at most 50 times, until the
// values at the ends differ in sign (or one is 0).
std::int32_t bracketRootCheck(double& lo, double& hi, void* context, StatusObjective f);

// Brent's method for f(x) = target on [a, b]; the root is written on success only.
std::int32_t solveBrentStatus(double a, double b, void* context, StatusObjective f, double target,
                              double& root);

// Downhill bracketing a, b, c of a minimum by parabolic extrapolation (at most
// 100 steps); in integer mode the points stay whole numbers.
std::int32_t bracketMinimumStatus(double& a, double& b, double& c, double& fa, double& fb,
                                  double& fc, void* context, StatusObjective f, int integerMode);

}  // namespace kelvo
