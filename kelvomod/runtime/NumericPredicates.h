#pragma once
// Small numeric tests used throughout the interpreter. Two doubles count as
// equal, and a double as an integer, within kNearEpsilon.

#include <cstdint>

namespace kelvo {

inline constexpr double kNearEpsilon = 1.4901161193848e-8;

// |a - b| / |a| below the epsilon, or both magnitudes below it. The relative
// test divides by |a| alone, so the order of the arguments matters.
bool approxEqual(double a, double b);
// n - epsilon < x < n + epsilon.
bool nearInteger(double x, std::int32_t n);
// x has no fractional part.
bool isIntegral(double x);
// floor(x) / 2 has no fractional part (so -2.5, whose floor is -3, is odd).
bool isEvenNumber(double x);
bool isOddNumber(double x);
inline double square(double x) { return x * x; }
// Exclusive or of two flags taken as booleans.
inline bool logicalXor(std::uint8_t a, std::uint8_t b) { return (a != 0) != (b != 0); }
// The arc sine of n; mathOfInteger(1) is pi / 2.
double mathOfInteger(std::int32_t n);

}  // namespace kelvo
