#pragma once
// Double-precision elementary routines that the special functions, the
// distribution helpers and the solvers build on: Horner evaluation,
// error-free addition, logarithms and exponentials accurate near zero, and
// the inverse hyperbolic sine. Pure functions: no state, no allocation.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace kelvo {

inline constexpr double kEpsilon = 2.220446049250313e-16;      // 2^-52
inline constexpr double kSqrtEpsilon = 1.4901161193847656e-08;  // 2^-26
inline constexpr double kDoubleMax = std::numeric_limits<double>::max();
inline constexpr double kLnSqrtTwoPi = 0.9189385332046728;     // ln sqrt(2 pi)
inline constexpr double kInvSqrtTwoPi = 0.3989422804014327;    // 1/sqrt(2 pi)
inline constexpr double kSqrtTwoPi = 2.5066282746310002;       // sqrt(2 pi)
inline constexpr double kInvSqrt2 = 0.7071067811865476;
inline constexpr double kSqrt2 = 1.4142135623730951;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kLn2 = 0.6931471805599453;
inline constexpr double kInvSqrtPi = 0.5641895835477563;
inline constexpr double kEulerGamma = 0.5772156649015329;
inline constexpr double kPi = 3.141592653589793;
// A Halley step of a quantile's root finder that moves the iterate by less
// than this relative amount leaves an error of about its cube, far below the
// last digit: the finder stops after taking it.
inline constexpr double kHalleySettledStep = 1e-7;

// v rounded to the nearest integer, halves upward: floor(v + 0.5).
inline double roundHalfUp(double v) { return std::floor(v + 0.5); }

// 1 - v for a probability v, subtracted in two halves.
inline double complementOf(double v) { return 0.5 - v + 0.5; }

// c[n]*x^n + ... + c[0] by Horner's rule (n + 1 coefficients); inline, so
// that loops over blocks of numbers can take it in vector registers.
inline double polyEval(const double* c, int n, double x) {
  double r = c[n];
  for (int i = n - 1; i >= 0; --i) r = r * x + c[i];
  return r;
}

namespace detail {
// c[Lo..Lo+Count) as a polynomial in x, where powers[k] = x^(2^k): the lower
// part of the largest power-of-two length plus that power times the rest.
template <std::size_t Lo, std::size_t Count, std::size_t N>
inline double estrinPart(const double (&c)[N], const double* powers) {
  if constexpr (Count == 1) {
    return c[Lo];
  } else {
    constexpr std::size_t half = std::bit_floor(Count - 1);
    return estrinPart<Lo, half>(c, powers) +
           estrinPart<Lo + half, Count - half>(c, powers) * powers[std::countr_zero(half)];
  }
}
}  // namespace detail

// c[N-1]*x^(N-1) + ... + c[0] (the whole array) by Estrin's scheme:
// neighbouring coefficients paired in x, the pairs in x^2, those in x^4, and
// so on. Its chain of dependent operations grows with log2 N rather than N;
// for coefficients of one sign and x >= 0 it is as accurate as Horner's rule.
template <std::size_t N>
inline double polyEvalEstrin(const double (&c)[N], double x) {
  static_assert(N >= 2);
  double powers[std::bit_width(N - 1)];
  powers[0] = x;
  for (std::size_t k = 1; k < std::size(powers); ++k) powers[k] = powers[k - 1] * powers[k - 1];
  return detail::estrinPart<0, N>(c, powers);
}

// The rounding error of a + b, so that a + b = fl(a + b) + twoSumError(a, b).
double twoSumError(double a, double b);

// exp(t1 + t2 + ...) where the terms are added one at a time and the rounding
// error of each addition is carried separately: exp(errors) * exp(sum).
double compensatedExp(std::initializer_list<double> terms);

double log1pSafe(double x);      // ln(1 + x), accurate near 0
double log1pMinusX(double x);    // ln(1 + x) - x, accurate near 0
double expm1Safe(double x);      // e^x - 1, accurate near 0
double atanhSeries(double x);    // artanh x by its power series, -1 < x < 1
double inverseHyperbolicSine(double x);
double sqrtWrap(double x);
double tanWrap(double x);

// x*x for n = 2, otherwise the library power of x and n.
double powInt(double x, int n);

// x ^ n of two whole numbers, as a double.
double powIntegerBase(std::int32_t x, std::int32_t n);

// y rounded to 15 significant digits, as spreadsheets reckon with it, so
// that 4.35 * 100 = 434.99999999999994 counts as 435. Magnitudes of 1E+15
// and beyond, where the rounding would move the integer part, and
// non-finite values are returned as they are.
double toFifteenDigits(double y);

// sqrt(a^2 + b^2) without needless overflow or underflow.
double hypotSafe(double a, double b);

}  // namespace kelvo
