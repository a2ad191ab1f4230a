/*
 * Decides whether the slope Q' stays non-negative on the open unit interval, within a tolerance,
 * by testing a finite set of places. Q is split as P + G L, with P and G polynomials in u. A
 * smooth slope is lowest at a root of Q'' or towards an end, so the code finds those roots,
 * evaluates Q' there, and judges both ends by their limits. When Q'' cannot be solved directly,
 * its roots come from a cascade that starts at a higher derivative with a polynomial numerator and
 * works down one order at a time.
 */
#include "kelvomod/distributions/metalog/FeasibilityAnalysis.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/solvers/PolynomialRoots.h"
#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

// Serves both as the bound below which a value counts as zero and as the step size at which
// Newton's method stops.
constexpr double kFeasibilityTolerance = 1e-6;
constexpr double kStationaryLow = 1e-6;
constexpr double kStationaryHigh = 0.999999;
// Stands for the unbounded derivative at 0 or 1, where just the sign matters. Being finite, it
// keeps even the product of two such ends, 1e200, within double range.
constexpr double kEndSignMagnitude = 1e100;
constexpr int kDerivativeHalvings = 5;
constexpr int kDerivativeNewtonSteps = 100;

bool insideStationaryRange(double y) {
  return std::isfinite(y) && y > kStationaryLow && y < kStationaryHigh;
}

bool isWithinFeasibilityTolerance(double v) { return std::fabs(v) <= kFeasibilityTolerance; }

// The real parts of the roots of c[0..degree] that lie inside the
// stationary range, in the order the root finder gives (ascending).
bool rootsInsideRange(const std::vector<double> &c, int degree, std::vector<double> &roots) {
  std::vector<double> re(degree + 2, 0.0), im(degree + 2, 0.0);
  if (!polynomialRoots(c.data(), degree, re.data(), im.data())) return false;
  roots.clear();
  // Roots are stored from index 1. Imaginary parts are not consulted, so a complex pair can
  // contribute its real part; such an extra point merely splits an interval further or has its
  // slope tested too.
  for (int j = 1; j <= degree; ++j)
    if (insideStationaryRange(re[j])) roots.push_back(re[j]);
  return true;
}

// Coefficients in powers of y of the numerator of Q^(d) = N(y) / (y (1 - y))^d
// for an order at which P and G contribute no other piece.
std::vector<double> derivativeNumerator(std::int32_t d, std::int32_t nLogit, const double *G,
                                        double ***table) {
  std::vector<double> c(d, 0.0);
  for (std::int32_t r = 0; r < d; ++r)
    for (std::int32_t i = nLogit - 1; i >= 0; --i) c[r] += G[i] * table[i][r][d];
  return c;
}

// The coefficients of P'' in powers of y.
std::vector<double> polynomialSecondDerivative(std::int32_t nPoly, const double *P) {
  // Expands the powers of u = y - 1/2 binomially and needs nPoly >= 3. For P = u^2 + u^3, P'' = 2
  // + 6 u, which gives c[0] = 2 - 3 = -1 and c[1] = 6.
  std::vector<double> c(nPoly - 2, 0.0);
  for (std::int32_t q = 0; q <= nPoly - 3; ++q)
    for (std::int32_t l = q + 2; l < nPoly; ++l)
      c[q] += P[l] * factorial(l) * powInt(-0.5, l - 2 - q) / (factorial(l - 2 - q) * factorial(q));
  return c;
}

// The sign of Q^(d) at an interior point: 0 within the tolerance.
int interiorSign(std::int32_t d, std::int32_t nPoly, const double *P, std::int32_t nLogit,
                 const double *G, double ***table, double y) {
  const double v = quantileDerivative(d, nPoly, P, nLogit, G, table, y);
  if (v > kFeasibilityTolerance) return 1;
  if (v < -kFeasibilityTolerance) return -1;
  return 0;
}

// The roots of Q'' from the cascade w = max(nPoly, nLogit) down to 2.
bool cascadeStationaryPoints(std::int32_t nPoly, const double *P, std::int32_t nLogit,
                             const double *G, double ***table, std::vector<double> &stationary) {
  // P and G have degree below w, so their derivatives of order w vanish. Q^(w) then has no L term
  // and its numerator is a plain polynomial of degree w - 1.
  const std::int32_t w = std::max(nPoly, nLogit);
  std::vector<double> roots;
  if (!rootsInsideRange(derivativeNumerator(w, nLogit, G, table), w - 1, roots)) return false;
  // Between neighbouring roots of the next higher derivative, Q^(d) is monotone and has at most
  // one root. The roots of one order therefore bracket those of the order below, and the last
  // turn, d = 2, leaves the roots of Q''.
  for (std::int32_t d = w - 1; d >= 2; --d) {
    std::sort(roots.begin(), roots.end());
    std::vector<double> points{0.0};
    points.insert(points.end(), roots.begin(), roots.end());
    points.push_back(1.0);
    std::vector<int> signs(points.size());
    signs.front() = derivativeSignAtZero(d, nPoly, P, nLogit, G, kFeasibilityTolerance);
    signs.back() = derivativeSignAtOne(d, nPoly, P, nLogit, G, kFeasibilityTolerance);
    for (std::size_t j = 1; j + 1 < points.size(); ++j)
      signs[j] = interiorSign(d, nPoly, P, nLogit, G, table, points[j]);
    std::vector<double> level;
    for (std::size_t j = 0; j + 1 < points.size(); ++j) {
      // A point that is itself a zero is taken directly, which also catches a root where the sign
      // does not change. A zero on the right is picked up in the next turn as the left point; the
      // last point, y = 1, always has sign 1 or -1.
      if (signs[j] == 0) {
        level.push_back(points[j]);
      } else if (signs[j] * signs[j + 1] == -1) {
        const double root =
            findDerivativeRoot(points[j], points[j + 1], table, d, nPoly, P, nLogit, G);
        if (std::isfinite(root)) level.push_back(root);
      }
    }
    roots.clear();
    std::copy_if(level.begin(), level.end(), std::back_inserter(roots), insideStationaryRange);
  }
  stationary = roots;
  return true;
}

bool stationaryPoints(std::int32_t nPoly, const double *P, std::int32_t nLogit, const double *G,
                      double ***table, std::vector<double> &stationary) {
  stationary.clear();
  // Without logit terms the numerator used below would be identically zero, so the roots come from
  // P'' instead. With nPoly <= 2 the slope is constant, and the tail tests, which then fall
  // through to P', are what check it.
  if (std::all_of(G, G + nLogit, [](double v) { return v == 0.0; })) {
    if (nPoly <= 2) return true;
    return rootsInsideRange(polynomialSecondDerivative(nPoly, P), nPoly - 3, stationary);
  }
  if (std::max(nPoly, nLogit) <= 2)
    return rootsInsideRange(derivativeNumerator(2, nLogit, G, table), 1, stationary);
  return cascadeStationaryPoints(nPoly, P, nLogit, G, table, stationary);
}

// The tail test: the slope's limit, read from G, G' and P' at the end.
bool tailOk(double g, double gSlope, double pSlope, double gSlopeSign) {
  // Near an end Q' = G / (y (1 - y)) + G' L + P', and the terms are tried in order of growth. A
  // positive G sends the slope to plus infinity. If G is about zero, G' L decides, and as L tends
  // to minus infinity at 0, G' = -2 passes there (-1 * -2 > 0) but fails at 1. If G' is about zero
  // too, P' remains.
  if (g > kFeasibilityTolerance) return true;
  if (!isWithinFeasibilityTolerance(g)) return false;
  if (gSlopeSign * gSlope > kFeasibilityTolerance) return true;
  if (!isWithinFeasibilityTolerance(gSlope)) return false;
  return pSlope > kFeasibilityTolerance || isWithinFeasibilityTolerance(pSlope);
}

int limitSignOf(double v) { return v > 0.0 ? 1 : -1; }

}  // namespace

// By the product rule Q^(d) contains the terms G^(i) L^(d - i), and the one with the lowest i
// grows fastest at the end. The first G^(i)(1) that is not negligible therefore sets the sign, as
// L and its derivatives are all positive near 1. At i = d the value is used however small, and
// zero counts as negative.
int derivativeSignAtOne(std::int32_t d, std::int32_t nPoly, const double *P, std::int32_t nLogit,
                        const double *G, double tol) {
  for (std::int32_t i = 0; i <= d; ++i) {
    const double v = logitFactorDerivative(i, nPoly, P, nLogit, G, 1.0);
    if (std::fabs(v) > tol || i == d) return limitSignOf(v);
  }
  return 0;
}

int derivativeSignAtZero(std::int32_t d, std::int32_t nPoly, const double *P, std::int32_t nLogit,
                         const double *G, double tol) {
  for (std::int32_t i = 0; i <= d; ++i) {
    const double v = logitFactorDerivative(i, nPoly, P, nLogit, G, 0.0);
    // Near 0 the derivatives of L alternate in sign, and L itself is negative. For d = 2 and i = 0
    // the factor is (-1)^3 = -1, matching L'' which behaves like -1 / y^2.
    if (std::fabs(v) > tol || i == d) return limitSignOf(powInt(-1.0, d + 1 - i) * v);
  }
  return 0;
}

// Expects values of opposite sign at the two ends and keeps them so while narrowing the bracket to
// 1/32 of its width. True means a midpoint was close enough to zero, with left and right both set
// to it; otherwise the narrowed bracket is ready for Newton's method.
bool bisectDerivative(double &left, double &right, double &valueLeft, double &valueRight,
                      double ***table, std::int32_t d, std::int32_t nPoly, const double *P,
                      std::int32_t nLogit, const double *G) {
  for (int halving = 0; halving < kDerivativeHalvings; ++halving) {
    const double mid = (left + right) / 2.0;
    const double v = quantileDerivative(d, nPoly, P, nLogit, G, table, mid);
    if (std::fabs(v) < kFeasibilityTolerance) {
      left = right = mid;
      return true;
    }
    if (valueLeft * v < 0.0) {
      right = mid;
      valueRight = v;
    } else {
      left = mid;
      valueLeft = v;
    }
  }
  return false;
}

double newtonDerivativeRoot(double left, double right, QuantileDerivativeFunction evaluator,
                            std::int32_t d, std::int32_t nPoly, const double *P,
                            std::int32_t nLogit, const double *G, double ***table) {
  if (evaluator == nullptr) return kNaN;
  double x = (left + right) / 2.0;
  for (int step = 0; step < kDerivativeNewtonSteps; ++step) {
    const double s = evaluator(d, nPoly, P, nLogit, G, table, x) /
                     evaluator(d + 1, nPoly, P, nLogit, G, table, x);
    x -= s;
    // The product is negative just when x has left the bracket: with 0.2 and 0.4, x = 0.5 gives
    // -0.3 * 0.1. A NaN step passes this test and the next, and ends as NaN once the steps run
    // out.
    if ((left - x) * (x - right) < 0.0) return kNaN;
    if (std::fabs(s) < kFeasibilityTolerance) return x;
  }
  return kNaN;
}

double findDerivativeRoot(double left, double right, double ***table, std::int32_t d,
                          std::int32_t nPoly, const double *P, std::int32_t nLogit,
                          const double *G) {
  double vL =
      std::fabs(left) < kFeasibilityTolerance
          ? derivativeSignAtZero(d, nPoly, P, nLogit, G, kFeasibilityTolerance) * kEndSignMagnitude
          : quantileDerivative(d, nPoly, P, nLogit, G, table, left);
  double vR =
      std::fabs(right - 1.0) < kFeasibilityTolerance
          ? derivativeSignAtOne(d, nPoly, P, nLogit, G, kFeasibilityTolerance) * kEndSignMagnitude
          : quantileDerivative(d, nPoly, P, nLogit, G, table, right);
  // Written as a negation so that a NaN value at either end is refused as well.
  if (!(vL * vR < 0.0)) return kNaN;
  if (bisectDerivative(left, right, vL, vR, table, d, nPoly, P, nLogit, G)) return left;
  const double x =
      newtonDerivativeRoot(left, right, quantileDerivative, d, nPoly, P, nLogit, G, table);
  return x > 0.0 && x < 1.0 ? x : kNaN;
}

bool analyseFeasibility(std::int32_t k, double *a, bool &feasible, bool *interiorOk, bool *lowerOk,
                        bool *upperOk, std::vector<double> *stationary,
                        std::vector<double> *slopes) {
  if (a == nullptr) return false;
  // Changes the caller's array, and does so even if a later step fails.
  truncateDecimals(a, k, 6);
  const ParitySplit split = splitParityCoefficients(k, a);
  const std::int32_t nPoly = static_cast<std::int32_t>(split.polynomial.size());
  const std::int32_t nLogit = static_cast<std::int32_t>(split.logit.size());
  const double *P = split.polynomial.data();
  const double *G = split.logit.data();
  const TermLayout layout = buildTermLayout(k, nLogit);
  if (layout.table() == nullptr) return false;

  std::vector<double> points;
  if (!stationaryPoints(nPoly, P, nLogit, G, layout.table(), points)) return false;
  std::vector<double> pointSlopes;
  for (double y : points)
    pointSlopes.push_back(quantileDerivative(1, nPoly, P, nLogit, G, layout.table(), y));

  // Slopes down to -1e-6 are accepted, so a density that touches zero is not rejected for
  // rounding.
  const bool interior = std::none_of(pointSlopes.begin(), pointSlopes.end(),
                                     [](double v) { return v < -kFeasibilityTolerance; });
  const bool lower = tailOk(logitFactorDerivative(0, nPoly, P, nLogit, G, 0.0),
                            logitFactorDerivative(1, nPoly, P, nLogit, G, 0.0),
                            polynomialPartDerivative(1, nPoly, P, nLogit, G, 0.0), -1.0);
  const bool upper = tailOk(logitFactorDerivative(0, nPoly, P, nLogit, G, 1.0),
                            logitFactorDerivative(1, nPoly, P, nLogit, G, 1.0),
                            polynomialPartDerivative(1, nPoly, P, nLogit, G, 1.0), 1.0);
  // The results are written only once every step has succeeded. Entry j of slopes belongs to entry
  // j of stationary, a pairing that the constrained fit relies on.
  feasible = interior && lower && upper;
  if (interiorOk != nullptr) *interiorOk = interior;
  if (lowerOk != nullptr) *lowerOk = lower;
  if (upperOk != nullptr) *upperOk = upper;
  if (stationary != nullptr) *stationary = points;
  if (slopes != nullptr) *slopes = pointSlopes;
  return true;
}

}  // namespace kelvo
