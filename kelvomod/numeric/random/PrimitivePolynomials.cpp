#include "kelvomod/numeric/random/PrimitivePolynomials.h"

#include <array>
#include <vector>

namespace kelvo {

namespace {

// Polynomials over GF(2) as bit masks: bit i is the coefficient of x^i.
using Poly = std::uint32_t;

Poly mulMod(Poly a, Poly b, Poly modulus, int degree) {
  Poly result = 0;
  while (b) {
    if (b & 1u) result ^= a;
    b >>= 1;
    a <<= 1;
    if (a & (1u << degree)) a ^= modulus;
  }
  return result;
}

Poly powerOfX(std::uint32_t exponent, Poly modulus, int degree) {
  Poly result = 1;
  Poly base = 2;  // x
  while (exponent) {
    if (exponent & 1u) result = mulMod(result, base, modulus, degree);
    base = mulMod(base, base, modulus, degree);
    exponent >>= 1;
  }
  return result;
}

// x has order 2^d - 1 modulo the polynomial: x^(2^d - 1) = 1 and no
// x^((2^d - 1)/q) = 1 for a prime factor q of 2^d - 1.
bool isPrimitive(Poly modulus, int degree) {
  const std::uint32_t order = (1u << degree) - 1u;
  if (powerOfX(order, modulus, degree) != 1u) return false;
  // The prime factors by trial division up to the square root of what is
  // left; what remains above 1 then is the last prime factor.
  std::uint32_t rest = order;
  for (std::uint32_t q = 2; q * q <= rest; ++q) {
    if (rest % q != 0) continue;
    while (rest % q == 0) rest /= q;
    if (powerOfX(order / q, modulus, degree) == 1u) return false;
  }
  return rest == 1u || powerOfX(order / rest, modulus, degree) != 1u;
}

std::array<std::vector<std::int32_t>, kPrimitivePolynomialDegrees> buildTables() {
  std::array<std::vector<std::int32_t>, kPrimitivePolynomialDegrees> tables;
  tables[0] = {1, 0};
  tables[1] = {1, 0};
  for (int d = 2; d < kPrimitivePolynomialDegrees; ++d) {
    std::vector<std::int32_t>& table = tables[d];
    table.push_back(0);
    for (std::uint32_t code = 0; code < (1u << (d - 1)); ++code) {
      const Poly modulus = (1u << d) | (code << 1) | 1u;
      if (isPrimitive(modulus, d)) table.push_back(static_cast<std::int32_t>(code));
    }
    table[0] = static_cast<std::int32_t>(table.size() - 1);
  }
  return tables;
}

}  // namespace

const std::int32_t* primitivePolynomialTable(int degree) {
  static const auto tables = buildTables();
  if (degree < 0 || degree >= kPrimitivePolynomialDegrees) return nullptr;
  return tables[static_cast<std::size_t>(degree)].data();
}

}  // namespace kelvo
