/*
 * Turns the condition of a positive density into linear rows over the coefficients, and finds the
 * probabilities where given coefficients break it. Both directions work on the scaled slope s,
 * whose factor y (1 - y) cancels the poles of Q' so that the ends can be treated like other
 * points. The search splits the coefficients, scans s on a fixed grid and refines each local
 * minimum by Newton's method; the points it yields have the form that the row builder takes. The
 * rows, the slopes and the search read the same term layout, which must match the k in use.
 */
#include "kelvomod/distributions/metalog/SlopeConstraints.h"

#include <cmath>
#include <cstddef>

#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

constexpr int kSlopeGridSize = 55;
constexpr int kNewtonBracketSteps = 100;
constexpr double kNewtonBracketTolerance = 1e-6;

// t is zero-based; the pattern from t = 0 is P, G, G, P, P, G, G, P.
bool isPolynomialPosition(std::int32_t t) { return t % 4 == 0 || t % 4 == 3; }

bool insideClosedUnit(double y) { return y >= 0.0 && y <= 1.0; }

// Merges the polynomial and logit values into one row in the parity order.
void interleaveParity(const std::vector<double> &polynomial, const std::vector<double> &logit,
                      std::vector<double> &row) {
  // The two lengths must be those of a parity split of k, or the indices run past a vector. With k
  // = 5 the row is P0, G0, G1, P1, P2.
  row.clear();
  std::size_t nextPolynomial = 0, nextLogit = 0;
  const std::int32_t k = static_cast<std::int32_t>(polynomial.size() + logit.size());
  for (std::int32_t t = 0; t < k; ++t)
    row.push_back(isPolynomialPosition(t) ? polynomial[nextPolynomial++] : logit[nextLogit++]);
}

// x (1 - x) times the derivative of u^i, expanded in powers of x; 0 for i = 0.
double scaledPowerDerivative(std::int32_t i, double x) {
  // Writes i u^(i-1) by the binomial theorem with u = x - 1/2. For i = 2 the terms are -1 and 2x,
  // so the sum is (2x - 1) x (1 - x).
  double sum = 0.0;
  for (std::int32_t m = 0; m <= i - 1; ++m)
    sum += factorial(i) * powInt(-0.5, i - 1 - m) / (factorial(i - 1 - m) * factorial(m)) *
           powInt(x, m) * x * (1.0 - x);
  return sum;
}

// The sorted search grid: dense towards both ends, one value above 1.
std::vector<double> negativeSlopeGrid() {
  // Slots 1 to 55 are filled, four runs of 13 values plus three single ones, and the filler in
  // slot 0 is dropped on return. A changed loop range needs a matching kSlopeGridSize.
  std::vector<double> grid(kSlopeGridSize + 1, 0.0);
  int slot = 1;
  for (int j = 3; j <= 15; ++j) grid[slot++] = 5.0 * powInt(10.0, -j);
  for (int j = 3; j <= 15; ++j) grid[slot++] = powInt(10.0, -j);
  grid[slot++] = 0.0;
  grid[slot++] = 1.01;
  grid[slot++] = 0.01;
  for (int j = 3; j <= 15; ++j) grid[slot++] = 1.0 - 5.0 * powInt(10.0, -j);
  for (int j = 3; j <= 15; ++j) grid[slot++] = 1.0 - powInt(10.0, -j);
  mergeSortAscending(kSlopeGridSize, grid.data());
  return std::vector<double>(grid.begin() + 1, grid.end());
}

}  // namespace

void parityDesignMatrix(std::int32_t n, const double *y, std::int32_t k, double **X) {
  for (std::int32_t j = 0; j < n; ++j)
    for (std::int32_t t = 0; t < k; ++t) X[j][t] = 0.0;
  for (std::int32_t t = 0; t < k; ++t)
    for (std::int32_t j = 0; j < n; ++j) {
      // Integer division pairs the terms: t = 2 and t = 3 both use u^1, t = 4 and t = 5 both use
      // u^2. The odd one of a pair is not always the one with L, hence the test below.
      X[j][t] = powInt(y[j] - 0.5, t / 2);
      if (!isPolynomialPosition(t)) X[j][t] *= metalogLogit(y[j]);
    }
}

void slopeConstraintRows(const std::vector<double> &points, std::int32_t p, std::int32_t q,
                         double ***layout, std::vector<std::vector<double>> &rows) {
  rows.clear();
  std::vector<double> row;
  for (double x : points) {
    // One bad point discards the rows already built, so the caller sees either a row for each
    // point or none.
    if (!insideClosedUnit(x)) {  // NaN included
      rows.clear();
      return;
    }
    if (x > 0.0 && x < 1.0)
      slopeRowInterior(p, q, layout, x, row);
    else
      slopeRowEndpoint(p, q, x, row);
    rows.push_back(row);
  }
}

void slopeRowInterior(std::int32_t p, std::int32_t q, double ***layout, double x,
                      std::vector<double> &row) {
  std::vector<double> polynomial(p), logit(q);
  for (std::int32_t i = 0; i < p; ++i) polynomial[i] = scaledPowerDerivative(i, x);
  for (std::int32_t i = 0; i < q; ++i) {
    double uPower = 0.0;
    // The derivative of L is 1 / (x (1 - x)), which the scaling cancels, leaving u^i. The order-1
    // layout entries are its coefficients in powers of x, for i = 1 the pair -0.5 and 1.
    for (std::int32_t j = 0; j <= i; ++j) uPower += layout[i][j][1] * powInt(x, j);
    logit[i] = metalogLogit(x) * scaledPowerDerivative(i, x) + uPower;
  }
  interleaveParity(polynomial, logit, row);
}

void slopeRowEndpoint(std::int32_t p, std::int32_t q, double x, std::vector<double> &row) {
  // At both ends x (1 - x) and x (1 - x) L tend to 0, so just the u^i from the derivative of L
  // survives. At x = 0 with p = q = 2 the row is 0, 1, -0.5, 0.
  std::vector<double> polynomial(p, 0.0), logit(q);
  for (std::int32_t i = 0; i < q; ++i) logit[i] = powInt(x - 0.5, i);
  interleaveParity(polynomial, logit, row);
}

double scaledSlope(std::int32_t p, const double *P, std::int32_t q, const double *G,
                   double ***layout, double y) {
  if (P == nullptr || G == nullptr || layout == nullptr || !insideClosedUnit(y)) return kNaN;
  if (y > 0.0 && y < 1.0) return y * (1.0 - y) * quantileDerivative(1, p, P, q, G, layout, y);
  double sum = 0.0;
  for (std::int32_t i = 0; i < q; ++i) sum += G[i] * powInt(y - 0.5, i);
  return sum;
}

double scaledSlopeD1(std::int32_t p, const double *P, std::int32_t q, const double *G,
                     double ***layout, double y) {
  if (!insideClosedUnit(y)) return kNaN;
  if (y == 0.0 || y == 1.0) return logitFactorDerivative(1, p, P, q, G, y);
  // Product rule on y (1 - y) Q', whose first factor has the derivative 1 - 2y.
  return (1.0 - 2.0 * y) * quantileDerivative(1, p, P, q, G, layout, y) +
         y * (1.0 - y) * quantileDerivative(2, p, P, q, G, layout, y);
}

double scaledSlopeD2(std::int32_t p, const double *P, std::int32_t q, const double *G,
                     double ***layout, double y) {
  if (!insideClosedUnit(y)) return kNaN;
  if (y == 0.0 || y == 1.0) return logitFactorDerivative(2, p, P, q, G, y);
  // The product rule once more; the third derivative of Q is why the layout must reach order 3.
  return -2.0 * quantileDerivative(1, p, P, q, G, layout, y) +
         2.0 * (1.0 - 2.0 * y) * quantileDerivative(2, p, P, q, G, layout, y) +
         y * (1.0 - y) * quantileDerivative(3, p, P, q, G, layout, y);
}

double scaledSlopeParity(std::int32_t k, const double *a, double ***layout, double y) {
  if (a == nullptr || !insideClosedUnit(y)) return kNaN;
  // Splits the coefficients on each call; the grid search below splits once and calls scaledSlope
  // instead.
  const ParitySplit split = splitParityCoefficients(k, a);
  const std::int32_t p = static_cast<std::int32_t>(split.polynomial.size());
  const std::int32_t q = static_cast<std::int32_t>(split.logit.size());
  if (y > 0.0 && y < 1.0)
    return y * (1.0 - y) *
           quantileDerivative(1, p, split.polynomial.data(), q, split.logit.data(), layout, y);
  double sum = 0.0;
  for (std::int32_t i = 0; i < q; ++i) sum += split.logit[i] * powInt(y - 0.5, i);
  return sum;
}

// Replaces the content of points. Refinement goes through scaledSlopeD2, so the layout needs order
// 3 here as well. Interior points come first and 0 and 1 are appended after them, so the result is
// not sorted.
void findNegativeSlopePoints(std::int32_t k, const double *a, double ***layout,
                             std::vector<double> &points) {
  points.clear();
  if (a == nullptr) return;
  const ParitySplit split = splitParityCoefficients(k, a);
  const std::int32_t p = static_cast<std::int32_t>(split.polynomial.size());
  const std::int32_t q = static_cast<std::int32_t>(split.logit.size());
  const double *P = split.polynomial.data();
  const double *G = split.logit.data();
  auto s = [&](double y) { return scaledSlope(p, P, q, G, layout, y); };

  const std::vector<double> r = negativeSlopeGrid();
  // No grid value lies between 0.01 and 0.995, so a minimum in that stretch is reached through the
  // brackets spanning it: around 0.01 the bracket is 0.005 to 0.995 and Newton starts at 0.5.
  for (int i = 1; i + 1 < kSlopeGridSize; ++i) {
    const double here = s(r[i]);
    // Ties count as a minimum. The negated form also skips NaN, which s returns for the grid value
    // 1.01.
    if (!(s(r[i - 1]) >= here && s(r[i + 1]) >= here)) continue;
    const double y =
        newtonInBracket(r[i - 1], r[i + 1], scaledSlopeD1, scaledSlopeD2, p, P, q, G, layout);
    // Newton solves s' = 0 and does not look at the sign of s, so that is tested here. A NaN from
    // a failed refinement fails the comparison and adds nothing.
    if (s(y) < 0.0 && y > 0.0 && y < 1.0) points.push_back(y);
  }
  const double atZero = s(0.0);
  // The loop never takes an end as its middle point, so each end is compared with its nearest grid
  // neighbour.
  if (s(1e-15) > atZero && atZero < 0.0) points.push_back(0.0);
  const double atOne = s(1.0);
  if (s(0.999999999999999) > atOne && atOne < 0.0) points.push_back(1.0);
}

double newtonInBracket(double lo, double hi, ScaledSlopeFunction f, ScaledSlopeFunction fprime,
                       std::int32_t p, const double *P, std::int32_t q, const double *G,
                       double ***layout) {
  if (f == nullptr || fprime == nullptr) return kNaN;
  double x = (lo + hi) / 2.0;
  for (int step = 0; step < kNewtonBracketSteps; ++step) {
    const double delta = f(p, P, q, G, layout, x) / fprime(p, P, q, G, layout, x);
    x -= delta;
    // The product is negative exactly when x lies outside the bracket: for 0.005 to 0.995, x = 1.2
    // gives -1.195 times 0.205. The test precedes the convergence test, so a settled value outside
    // is refused too.
    if ((lo - x) * (x - hi) < 0.0) return kNaN;
    // The tolerance is on the absolute step, and x already includes that last step.
    if (std::fabs(delta) < kNewtonBracketTolerance) return x;
  }
  return kNaN;
}

}  // namespace kelvo
