/*
 * Evaluates the d-th derivative of the parity-order quantile P(u) + G(u) L(y), with u = y - 1/2; d
 * = 0 gives the quantile itself. The coefficients are cut to six decimals and split into P and G,
 * and a table is built for the part of each logit term's derivative that is free of L. That table
 * depends on the term counts alone, not on coefficients or y, so one table can serve many
 * evaluations. quantileDerivative then adds the polynomial part, the part still multiplied by L
 * and the tabulated remainder.
 */
#include "kelvomod/distributions/metalog/ParityDerivatives.h"

#include <algorithm>
#include <cmath>

#include "kelvomod/distributions/metalog/BasisIntegrals.h"
#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/numeric/linalg/MatrixProducts.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

// The d-th derivative of u^i (u = y - 1/2) in powers of y; 0 for d > i.
double uPowerDerivative(std::int32_t i, std::int32_t d, double y) {
  // Expands the power by the binomial theorem and differentiates each term: for i = 2 and d = 1
  // the terms are -1 and 2y, which is 2u. The loop is empty when d exceeds i.
  double sum = 0.0;
  for (std::int32_t j = 0; j <= i - d; ++j)
    sum += factorial(i) * powInt(-0.5, i - d - j) / (factorial(i - d - j) * factorial(j)) *
           powInt(y, j);
  return sum;
}

// Sum over i = from .. count - 1 of c[i] times the d-th derivative of u^i.
double uSeriesDerivative(std::int32_t d, std::int32_t from, std::int32_t count, const double* c,
                         double y) {
  double sum = 0.0;
  for (std::int32_t i = from; i < count; ++i) sum += c[i] * uPowerDerivative(i, d, y);
  return sum;
}

bool allLogitElementsZero(std::int32_t n, const double* values) {
  return std::all_of(values, values + n, [](double v) { return v == 0.0; });
}

// At least 2, so that first and second derivatives exist even for the smallest k; k = 9 gives 5
// and k = 16 gives 8.
std::int32_t termLayoutOrder(std::int32_t k) { return std::max(2, (k + 1) / 2); }

}  // namespace

void truncateDecimals(double* values, std::int32_t count, std::int32_t digits) {
  if (values == nullptr) return;
  const double f = std::pow(10.0, std::abs(digits));
  for (std::int32_t i = 0; i < count; ++i) {
    double whole = 0.0;
    // Rounding to fifteen digits comes before the cut because a product can fall just short of a
    // whole number: 0.29 * 100 is 28.999999999999996 in doubles and would otherwise lose a unit.
    // The cut is towards zero, so 1.2345678 becomes 1.234567 at six digits.
    std::modf(toFifteenDigits(values[i] * f), &whole);
    values[i] = whole / f;
  }
}

ParitySplit splitParityCoefficients(std::int32_t k, const double* a) {
  ParitySplit split;
  for (std::int32_t t = 0; t < k; ++t) {
    // Positions 0 and 3 of each group of four go to P, and 1 and 2 to G. For k = 6, P takes a[0],
    // a[3], a[4] and G takes a[1], a[2], a[5].
    const std::int32_t r = t % 4;
    (r == 0 || r == 3 ? split.polynomial : split.logit).push_back(a[t]);
  }
  return split;
}

TermLayout::TermLayout(std::int32_t nLogit, std::int32_t maxOrder)
    : nLogit_(nLogit), maxOrder_(maxOrder) {
  // The second index is the power of y, at most nLogit + maxOrder - 2, and the third is the
  // derivative order, used from 1 to maxOrder. After a failed allocation table() has to be tested
  // for null before use.
  if (!allocMatrixArray(nLogit, nLogit + maxOrder - 1, maxOrder + 4, table_))
    freeMatrixArray(nLogit_, table_);
}

TermLayout::~TermLayout() { freeMatrixArray(nLogit_, table_); }

TermLayout::TermLayout(TermLayout&& other) noexcept
    : nLogit_(other.nLogit_), maxOrder_(other.maxOrder_), table_(other.table_) {
  // The source gives up the table, so that only one destructor frees it.
  other.table_ = nullptr;
}

// The two arguments a and b must differ, as the sum divides by a - b. buildTermLayout keeps to
// this by passing l, at most d - 1, together with d.
double fallingFactorialQuotient(std::int32_t n, std::int32_t a, std::int32_t b) {
  double sum = 0.0;
  for (std::int32_t s = 1; s <= n; ++s)
    sum += static_cast<double>(stirlingFirstKind(n, s)) * (powInt(a, s) - powInt(b, s)) / (a - b);
  return sum;
}

// Entry T[i][r][d] is the coefficient of y^r in the numerator, over y^d (1 - y)^d, of the L-free
// part of the d-th derivative of u^i L. For i = 0 and d = 1 the single entry is 1, matching L' = 1
// / (y (1 - y)).
TermLayout buildTermLayout(std::int32_t k, std::int32_t nLogit) {
  const std::int32_t D = termLayoutOrder(k);
  TermLayout layout(nLogit, D);
  double*** T = layout.table();
  if (T == nullptr) return layout;
  for (std::int32_t i = 0; i < nLogit; ++i)
    for (std::int32_t d = 1; d <= D; ++d)
      for (std::int32_t r = 0; r <= nLogit + d - 2; ++r) {
        double sum = 0.0;
        for (std::int32_t l = 0; l <= std::min(i, d - 1); ++l)
          for (std::int32_t m = std::max(0, i - r); m <= std::min(i - l, i + d - r - 1); ++m) {
            // The limits of m keep n between 1 and d and the argument of factorial(i - l - m) from
            // going negative.
            const std::int32_t n = i + d - r - m;
            sum += powInt(-1.0, i + d + l - r - m + 1) * powInt(-0.5, m) * factorial(d) *
                   factorial(i) * fallingFactorialQuotient(n, l, d) /
                   (factorial(l) * factorial(m) * factorial(i - l - m) * factorial(n));
          }
        T[i][r][d] = sum;
      }
  return layout;
}

double polynomialPartDerivative(std::int32_t d, std::int32_t nPoly, const double* P, std::int32_t,
                                const double* G, double y) {
  if (P == nullptr || G == nullptr) return kNaN;
  if (d >= nPoly) return 0.0;
  return uSeriesDerivative(d, d, nPoly, P, y);
}

double logitFactorDerivative(std::int32_t d, std::int32_t nPoly, const double* P,
                             std::int32_t nLogit, const double* G, double y) {
  if (P == nullptr || G == nullptr) return kNaN;
  // When d lies from nLogit up to nPoly the series below is empty and gives 0 as well.
  if (allLogitElementsZero(nLogit, G) || d >= std::max(nPoly, nLogit)) return 0.0;
  return uSeriesDerivative(d, d, nLogit, G, y);
}

// Needs a table built for the same nLogit and for orders up to at least d. The table is not read
// for d = 0, yet it must still be given.
double quantileDerivative(std::int32_t d, std::int32_t nPoly, const double* P, std::int32_t nLogit,
                          const double* G, double*** table, double y) {
  if (P == nullptr || G == nullptr || table == nullptr || !(y > 0.0 && y < 1.0)) return kNaN;
  const double polynomialPiece = d < nPoly ? uSeriesDerivative(d, d, nPoly, P, y) : 0.0;
  if (allLogitElementsZero(nLogit, G)) return polynomialPiece;
  const double denominator = powInt(y, d) * powInt(1.0 - y, d);
  // The numerator terms of logit elements i < d, whose d-th derivative has no L.
  auto lowElements = [&](std::int32_t upTo) {
    double sum = 0.0;
    for (std::int32_t r = 0; r < d; ++r) {
      double inner = 0.0;
      for (std::int32_t i = 0; i < upTo; ++i) inner += G[i] * table[i][r][d];
      sum += powInt(y, r) * inner;
    }
    return sum;
  };
  // From this order on both polynomials have been differentiated away, and only the rational part
  // from the logit's own derivatives remains.
  if (d >= nPoly && d >= nLogit) {
    double sum = 0.0;
    for (std::int32_t i = 0; i < nLogit; ++i) {
      double inner = 0.0;
      for (std::int32_t r = 0; r < d; ++r) inner += table[i][r][d] * powInt(y, r);
      sum += G[i] * inner;
    }
    return sum / denominator;
  }
  const double logitPiece = metalogLogit(y) * uSeriesDerivative(d, d, nLogit, G, y);
  double remainder = 0.0;
  // The parity split makes P at most one element longer than G, so d cannot exceed nLogit here and
  // the two branches cover every order above 0. For k = 5, P has three elements and G two, and d =
  // 2 takes this branch.
  if (d > 0 && d == nLogit) {
    remainder = lowElements(d) / denominator;
  } else if (d > 0 && d < nLogit) {
    double high = 0.0;
    // Elements from d upwards have longer numerators, up to the power d + i - 1, while the lower
    // ones stop at d - 1.
    for (std::int32_t i = d; i < nLogit; ++i) {
      double inner = 0.0;
      for (std::int32_t r = 0; r <= d + i - 1; ++r) inner += table[i][r][d] * powInt(y, r);
      high += G[i] * inner;
    }
    remainder = (high + lowElements(d)) / denominator;
  }
  return polynomialPiece + logitPiece + remainder;
}

// Changes the caller's array, since the cut to six decimals is made in place, and builds a new
// table on each call. The highest order allowed is the layout's: 2 for k = 2 and 8 for k = 16.
double parityQuantileDerivative(std::int32_t d, std::int32_t k, double* a, double y) {
  if (a == nullptr || k < 2 || k > 16) return kNaN;
  truncateDecimals(a, k, 6);
  const ParitySplit split = splitParityCoefficients(k, a);
  const auto nPoly = static_cast<std::int32_t>(split.polynomial.size());
  const auto nLogit = static_cast<std::int32_t>(split.logit.size());
  const TermLayout layout = buildTermLayout(k, nLogit);
  if (layout.table() == nullptr || d < 0 || d > layout.maxOrder()) return kNaN;
  return quantileDerivative(d, nPoly, split.polynomial.data(), nLogit, split.logit.data(),
                            layout.table(), y);
}

}  // namespace kelvo
