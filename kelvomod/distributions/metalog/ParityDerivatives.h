#pragma once
// The parity-order quantile Q(y) = P(u) + G(u) L(y) and its exact
// derivatives. P holds the coefficients a[t] with t mod 4 in {0, 3} (element
// i multiplies u^i), G those with t mod 4 in {1, 2} (element i multiplies
// u^i L). The d-th derivative of Q is a polynomial piece, G^(d)(u) L(y) and a
// rational remainder N(y) / (y^d (1 - y)^d) whose numerators, independent of
// the coefficients, sit in a term layout.
//
// Arrays are zero-based. NaN marks a missing array or a probability outside
// (0, 1) where the function needs the logit.

#include <cstdint>
#include <vector>

namespace kelvo {

// Cuts values[0..count-1] in place toward zero to whole multiples of
// 10^-|digits|, deciding on v 10^|digits| rounded to 15 significant digits
// (2.01 stays 2.01; 2.7182818 becomes 2.718281 with six digits).
void truncateDecimals(double* values, std::int32_t count, std::int32_t digits);

// The two parts of a parity-order coefficient vector.
struct ParitySplit {
  std::vector<double> polynomial;  // P
  std::vector<double> logit;       // G
};
ParitySplit splitParityCoefficients(std::int32_t k, const double* a);

// The table T[i][r][d]: the coefficient of y^r in y^d (1 - y)^d R(i, d)(y),
// R(i, d) the part of the d-th derivative of u^i L(y) without L, for logit
// element i, d = 1..D with D = max(2, floor((k + 1) / 2)). Owns its storage;
// a layout whose storage could not be had is empty (table() null).
class TermLayout {
 public:
  TermLayout(std::int32_t nLogit, std::int32_t maxOrder);
  ~TermLayout();
  TermLayout(const TermLayout&) = delete;
  TermLayout& operator=(const TermLayout&) = delete;
  TermLayout(TermLayout&& other) noexcept;
  TermLayout& operator=(TermLayout&&) = delete;

  double*** table() const { return table_; }
  std::int32_t maxOrder() const { return maxOrder_; }

 private:
  std::int32_t nLogit_;
  std::int32_t maxOrder_;
  double*** table_ = nullptr;
};

TermLayout buildTermLayout(std::int32_t k, std::int32_t nLogit);

// ((a)_n - (b)_n) / (a - b) for the falling factorial (x)_n, a != b, n >= 1.
double fallingFactorialQuotient(std::int32_t n, std::int32_t a, std::int32_t b);

// The d-th derivative (d = 0: the value) of Q at 0 < y < 1, for
// 0 <= d <= the layout's order.
double quantileDerivative(std::int32_t d, std::int32_t nPoly, const double* P, std::int32_t nLogit,
                          const double* G, double*** table, double y);
// The d-th derivatives of P(u) and of G(u) at any y.
double polynomialPartDerivative(std::int32_t d, std::int32_t nPoly, const double* P,
                                std::int32_t nLogit, const double* G, double y);
double logitFactorDerivative(std::int32_t d, std::int32_t nPoly, const double* P,
                             std::int32_t nLogit, const double* G, double y);

// The d-th derivative of the quantile with coefficients a[0..k-1] at y. Cuts
// a to six decimals in place first, whatever the outcome; NaN for a missing
// a, k outside 2..16, d outside 0..D, y outside (0, 1) or a layout that
// cannot be had.
double parityQuantileDerivative(std::int32_t d, std::int32_t k, double* a, double y);

}  // namespace kelvo
