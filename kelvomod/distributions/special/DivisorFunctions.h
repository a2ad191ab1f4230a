#pragma once
// Greatest common divisor and least common multiple of two numbers, as
// "GCD" and "LCM" fold them over their arguments.

namespace kelvo {

// The last nonzero remainder of Euclid's algorithm (fmod), started with the
// remainder of b by a; b when a is 0, a when b is 0; NaN for an argument
// that is not finite.
double gcdOfDoubles(double a, double b);
// a / gcd * b rounded half up; 0 when either is 0.
double lcmOfDoubles(double a, double b);

}  // namespace kelvo
