#pragma once
// The statistics of the gamma-type fits: t = ln M - mean ln v over
// values[1..count] with their mean M, each v <= 0 replaced by floor before
// its logarithm, and the shape fit that solves ln a - psi(a) = t.

#include <cstdint>

namespace kelvo {

// The floors of the logarithm: the gamma fit's and the table fits'.
inline constexpr double kGammaFitLogFloor = 1.4901161193848e-8;
inline constexpr double kTableFitLogFloor = 2.2204460492503e-16;

// ln M - mean ln v, formed as -mean ln(v/M) so that data without spread
// give exactly 0; never below 0 (the arithmetic mean is at least the
// geometric one, so a negative value is rounding).
double logMeanGap(std::int32_t count, const double* values, double mean, double floor);

// The root a of ln a - psi(a) = t by Brent's method on [1.4901161193848e-8,
// 1000] widened to a sign change; false when the solver fails.
bool solveGammaShape(double t, double& shape);

}  // namespace kelvo
