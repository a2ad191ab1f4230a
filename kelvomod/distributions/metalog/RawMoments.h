#pragma once
// Raw and central moments of any order of an unbounded metalog in the parity
// order, by the multinomial expansion of M(y)^n into powers u^e L^m, each
// integrated by the 200-point Gauss-Legendre rule on each half of (0, 1).
// Coefficients are read through the address of a_1 (a[j - 1] = a_j); k >= 2.

#include <cstdint>
#include <vector>

namespace kelvo {

// E[(X - E[X])^n]; NaN for n < 0 or a null a (n >= 2).
double metalogCentralMoment(std::int32_t n, std::int32_t k, const double* a);
// E[X^n] for n >= 0; NaN for a null a.
double metalogRawMoment(std::int32_t n, std::int32_t k, const double* a);
// The quadrature value of the integral of u^P L^m over (0, 1); exactly 0
// when P and m differ in parity.
double basisIntegralNumeric(std::int32_t P, std::int32_t m);

// Every weak composition of value into count parts (count non-negative
// integers summing to value), in lexicographic order; empty for value < 0.
using CompositionList = std::vector<std::vector<std::int32_t>>;
CompositionList weakCompositions(std::int32_t value, std::size_t count);

// An insertion-ordered map from term number to exponent.
class TermExponentMap {
 public:
  void clear();
  std::int32_t size() const;
  // Replaces the value of a present key, else appends the pair.
  void set(std::int32_t key, std::int32_t value);
  // False for a position outside 0..size-1; out is then untouched.
  bool valueAt(std::int32_t position, std::int32_t& out) const;
  // The value of the key; false (out untouched) when absent.
  bool find(std::int32_t key, std::int32_t& out) const;

 private:
  std::vector<std::int32_t> keys_;
  std::vector<std::int32_t> values_;
};

}  // namespace kelvo
