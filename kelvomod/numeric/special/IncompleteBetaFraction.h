#pragma once
// The regularised incomplete beta function I_x(a, b) by its continued
// fraction, as the F test, the t test and the correlation significance use
// it.

namespace kelvo {

// I_x(a, b) into value; false for x outside [0, 1] or a value that is not
// finite. (The full-precision form with a tail flag is
// incompleteBeta(a, b, x, int upper) of the numeric toolkit.)
bool incompleteBeta(double a, double b, double x, double& value);

// The continued fraction of I_x(a, b) by the modified Lentz method
// (magnitudes below 1e-100 replaced by 1e-100), to a step within 1e-10 of 1;
// NaN when it does not settle.
double incompleteBetaFraction(double a, double b, double x);

}  // namespace kelvo
