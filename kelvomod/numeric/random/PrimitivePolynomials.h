#pragma once
// The primitive polynomials over GF(2) of degrees 0 to 13, one per dimension
// of a Sobol sequence (1111 in all).

#include <cstdint>

namespace kelvo {

inline constexpr int kPrimitivePolynomialDegrees = 14;

// The table of degree d (0..13): its first entry is the number of
// polynomials, followed by their codes in ascending order. The code of
// x^d + a1 x^(d-1) + ... + a(d-1) x + 1 is the integer whose bits are
// a1 ... a(d-1), a1 the highest. Degree 0 holds the single code 0 and degree
// 1 the polynomial x + 1. Null for a degree outside 0..13. The tables are
// built once and live for the whole process.
const std::int32_t* primitivePolynomialTable(int degree);

}  // namespace kelvo
