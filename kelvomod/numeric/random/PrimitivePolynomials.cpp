#include "kelvomod/numeric/random/PrimitivePolynomials.h"

#include <array>
#include <bit>
#include <cstddef>
#include <utility>

namespace kelvo {

namespace {

// Polynomials over GF(2) as bit masks: bit i is the coefficient of x^i.
using Poly = std::uint32_t;

constexpr Poly mulMod(Poly a, Poly b, Poly modulus, int degree) {
  Poly result = 0;
  while (b) {
    if (b & 1u) result ^= a;
    b >>= 1;
    a <<= 1;
    if (a & (1u << degree)) a ^= modulus;
  }
  return result;
}

constexpr Poly powerOfX(std::uint32_t exponent, Poly modulus, int degree) {
  Poly result = 1;
  Poly base = 2;  // x
  while (exponent) {
    if (exponent & 1u) result = mulMod(result, base, modulus, degree);
    base = mulMod(base, base, modulus, degree);
    exponent >>= 1;
  }
  return result;
}

// The distinct prime factors of n (a number below 2^14 has at most five).
struct PrimeFactors {
  std::array<std::uint32_t, 6> factors{};
  int count = 0;
};

constexpr PrimeFactors primeFactors(std::uint32_t n) {
  // Trial division up to the square root of what is left; what remains
  // above 1 then is the last prime factor.
  PrimeFactors p;
  for (std::uint32_t q = 2; q * q <= n; ++q) {
    if (n % q != 0) continue;
    while (n % q == 0) n /= q;
    p.factors[static_cast<std::size_t>(p.count++)] = q;
  }
  if (n > 1) p.factors[static_cast<std::size_t>(p.count++)] = n;
  return p;
}

// x has order 2^d - 1 modulo the polynomial: x^(2^d - 1) = 1 and no
// x^((2^d - 1)/q) = 1 for a prime factor q of 2^d - 1 (of orderFactors).
// A polynomial of degree 2 or more with an even number of terms has the
// root 1 and is none.
constexpr bool isPrimitive(Poly modulus, int degree, const PrimeFactors& orderFactors) {
  if (std::popcount(modulus) % 2 == 0) return false;
  const std::uint32_t order = (1u << degree) - 1u;
  if (powerOfX(order, modulus, degree) != 1u) return false;
  for (int k = 0; k < orderFactors.count; ++k)
    if (powerOfX(order / orderFactors.factors[static_cast<std::size_t>(k)], modulus, degree) == 1u)
      return false;
  return true;
}

// The number of primitive polynomials of each degree: phi(2^d - 1) / d
// (1111 in all), degree 0 holding the code 0.
constexpr std::array<std::size_t, kPrimitivePolynomialDegrees> kCounts = {
    1, 1, 1, 2, 2, 6, 6, 18, 16, 48, 60, 176, 144, 630};

// The table of degree d, found while the program is compiled (each degree
// its own constant, so that none takes long), so that no run spends its
// time on them. A count above that does not compile.
template <int d>
constexpr std::array<std::int32_t, kCounts[d] + 1> degreeTable() {
  std::array<std::int32_t, kCounts[d] + 1> table{};
  std::size_t next = 1;
  if constexpr (d < 2) {
    table[next++] = 0;  // degree 0: the code 0; degree 1: x + 1, code 0
  } else {
    const PrimeFactors orderFactors = primeFactors((1u << d) - 1u);
    for (std::uint32_t code = 0; code < (1u << (d - 1)); ++code) {
      const Poly modulus = (1u << d) | (code << 1) | 1u;
      if (isPrimitive(modulus, d, orderFactors)) table[next++] = static_cast<std::int32_t>(code);
    }
  }
  if (next != table.size()) throw "a degree has fewer primitive polynomials than counted";
  table[0] = static_cast<std::int32_t>(kCounts[d]);
  return table;
}

template <int d>
constexpr auto kTable = degreeTable<d>();

template <int... d>
constexpr std::array<const std::int32_t*, sizeof...(d)> tablesOf(
    std::integer_sequence<int, d...>) {
  return {kTable<d>.data()...};
}

constexpr std::array<const std::int32_t*, kPrimitivePolynomialDegrees> kTables =
    tablesOf(std::make_integer_sequence<int, kPrimitivePolynomialDegrees>());

}  // namespace

const std::int32_t* primitivePolynomialTable(int degree) {
  if (degree < 0 || degree >= kPrimitivePolynomialDegrees) return nullptr;
  return kTables[static_cast<std::size_t>(degree)];
}

}  // namespace kelvo
