#pragma once
// Factorials and binomial coefficients of (truncated) whole numbers.

namespace kelvo {

// n! for n = x truncated: the exact product up to 32, exp(ln Gamma(n + 1))
// above; NaN for x < 0 or x >= 2147483647.
double factorial(double x);
// factorial into value (1 when out of range); false when out of range.
bool factorialChecked(double x, double& value);
// C(n, k) of the truncated arguments, rounded to a whole number; false when
// an argument is negative or >= 2147483647, n < k, or the value is not finite.
bool binomialCoefficient(double n, double k, double& value);

}  // namespace kelvo
