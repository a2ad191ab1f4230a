/*
 * Alternates between solving for coefficients and looking for places where their slope is
 * negative. The least-squares step supplies both the starting coefficients and an objective that
 * stays fixed, while the constraints are rebuilt in each later pass from a list of points that
 * only grows. One coefficient vector runs through the whole loop: the solver overwrites it, the
 * point search reads it, and the feasibility analysis cuts its decimals in place before judging
 * it.
 */
#include "kelvomod/distributions/metalog/ConstrainedFit.h"

#include <cmath>
#include <cstddef>

#include "kelvomod/distributions/metalog/FeasibilityAnalysis.h"
#include "kelvomod/distributions/metalog/ParityDerivatives.h"
#include "kelvomod/distributions/metalog/SlopeConstraints.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/LuDecomposition.h"
#include "kelvomod/numeric/linalg/MatrixProducts.h"
#include "kelvomod/numeric/solvers/PolynomialRoots.h"

namespace kelvo {
namespace {

constexpr std::int32_t kMaxConstrainedPasses = 100;
constexpr double kMinScaledSlope = 1e-5;
constexpr double kDroppedHessianEntry = 1e-6;
constexpr double kCandidateLow = 1e-5;
constexpr double kCandidateHigh = 0.99999;

// The least-squares pieces that every pass shares.
struct LeastSquaresSetUp {
  std::vector<double> start;  // the ordinary least-squares coefficients
  MetalogQuadraticProgram program;
};

// Solves the normal equations, start = (X^T X)^-1 X^T x, and prepares the same least-squares
// problem as a quadratic program.
bool buildLeastSquares(std::int32_t k, std::int32_t n, const double *x, const double *y,
                       LeastSquaresSetUp &setUp) {
  DoubleMatrixOwner X(n, k), Xt(k, n), N(k, k), H(k, k);
  if (!X || !Xt || !N || !H) return false;
  parityDesignMatrix(n, y, k, X.get());
  matTranspose(n, k, X.get(), Xt.get(), true);
  if (!matMultiplyChecked(k, n, Xt.get(), n, k, X.get(), N.get(), true)) return false;
  if (!luInverse(k, N.get(), true)) return false;
  std::vector<double> b(k, 0.0);
  matVecMultiply(k, n, Xt.get(), x, b.data(), true);
  setUp.start.assign(k, 0.0);
  squareMatVecMultiply(k, N.get(), b.data(), setUp.start.data(), true);

  // The sum of squares |X a - x|^2 as c . a + a^T (H / 2) a plus a constant.
  if (!matMultiplyChecked(k, n, Xt.get(), n, k, X.get(), H.get(), true)) return false;
  // The product is formed a second time because N now holds its inverse. With a single column of
  // ones and data 1 and 3 the sum of squares is 2 a^2 - 8 a + 10: H becomes 4, the quadratic entry
  // 2 and the linear entry -8.
  matScale(k, H.get(), 2.0, H.get(), true);
  MetalogQuadraticProgram &program = setUp.program;
  program.variableCount = k;
  program.quadratic = halvedObjectiveMatrix(k, H.get());
  program.linear.assign(k, 0.0);
  matVecMultiply(k, n, Xt.get(), x, program.linear.data(), true);
  for (double &c : program.linear) c *= -2.0;
  return true;
}

// For k <= 4: the zero of y^2 (1 - y)^2 Q''(y) = w0 + w1 y, when s is
// negative there. False when w1 = 0 (no root).
bool findNegativeSlopeCandidate(std::int32_t k, const std::vector<double> &a, double ***layout,
                                std::vector<double> &points) {
  points.clear();
  // Only the factors of L and u L are needed, since the terms 1 and u have no second derivative.
  // For a_2 = a_3 = 1 the numerator is -0.5 + 2 y, so the candidate is y = 0.25.
  const double logit[] = {a[1], k > 2 ? a[2] : 0.0};
  const std::int32_t nLogit = k > 2 ? 2 : 1;
  double w[2] = {0.0, 0.0};
  for (int e = 0; e < 2; ++e)
    for (std::int32_t i = 0; i < nLogit; ++i) w[e] += logit[i] * layout[i][e][2];
  double re[2] = {0.0, 0.0}, im[2] = {0.0, 0.0};
  if (!polynomialRoots(w, 1, re, im)) return false;
  const double y = re[1];
  if (std::isfinite(y) && y > kCandidateLow && y < kCandidateHigh &&
      scaledSlopeParity(k, a.data(), layout, y) < 0.0)
    points.push_back(y);
  return true;
}

// The constraint points that the analysis of a rejected fit adds.
void addRejectedPoints(bool interiorOk, bool lowerOk, bool upperOk,
                       const std::vector<double> &stationary, const std::vector<double> &slopes,
                       std::vector<double> &points) {
  // A failed interior test means some slope lies below -1e-6, so at least one point is added here.
  // The ends are then left for a later pass.
  if (!interiorOk) {
    for (std::size_t j = 0; j < stationary.size(); ++j)
      if (slopes[j] < 0.0) points.push_back(stationary[j]);
    return;
  }
  // The ends can serve as constraint points because s, unlike Q', stays finite there: the factor y
  // (1 - y) cancels the pole and s tends to the factor of L.
  if (!lowerOk) points.push_back(0.0);
  if (!upperOk) points.push_back(1.0);
}

}  // namespace

// The cut-off applies to H before halving, so an entry of 1.5e-6 survives as 7.5e-7.
std::vector<double> halvedObjectiveMatrix(std::int32_t k, double **H) {
  std::vector<double> Q(static_cast<std::size_t>(k) * k, 0.0);
  for (std::int32_t i = 0; i < k; ++i)
    for (std::int32_t j = 0; j < k; ++j)
      Q[static_cast<std::size_t>(i) * k + j] =
          std::fabs(H[i][j]) < kDroppedHessianEntry ? 0.0 : H[i][j] / 2.0;
  return Q;
}

// Needs variableCount to be set already. Entries are stored by column: with three constraints, the
// second coefficient of the third row lands at 1 * 3 + 2 = 5.
void setSlopeConstraints(const std::vector<std::vector<double>> &rows,
                         MetalogQuadraticProgram &program) {
  const std::int32_t k = program.variableCount;
  const std::int32_t nb = static_cast<std::int32_t>(rows.size());
  program.constraintCount = nb;
  program.constraintsByColumn.assign(static_cast<std::size_t>(nb) * k, 0.0);
  for (std::int32_t t = 0; t < k; ++t)
    for (std::int32_t l = 0; l < nb; ++l)
      program.constraintsByColumn[static_cast<std::size_t>(t) * nb + l] = -rows[l][t];
  program.rightHandSides.assign(nb, -kMinScaledSlope);
}

bool fitMetalogConstrained(std::int32_t k, std::int32_t n, const double *x, const double *y,
                           std::vector<double> &out) {
  return fitMetalogConstrainedBy(k, n, x, y, out, solveQuadraticProgram);
}

bool fitMetalogConstrainedBy(std::int32_t k, std::int32_t n, const double *x, const double *y,
                             std::vector<double> &out, QuadraticProgramSolver solver) {
  out.clear();
  LeastSquaresSetUp setUp;
  if (!buildLeastSquares(k, n, x, y, setUp)) return false;
  std::int32_t nPoly = 0, nLogit = 0;
  // Of each four terms in parity order, the first and last are plain powers and the middle two
  // carry L; k = 5 gives three plain terms and two with L.
  for (std::int32_t t = 0; t < k; ++t) (t % 4 == 0 || t % 4 == 3 ? nPoly : nLogit) += 1;
  const TermLayout layout = buildTermLayout(k, nLogit);
  if (layout.table() == nullptr) return false;

  std::vector<double> a = setUp.start;
  std::vector<double> points, found, stationary, slopes;
  std::vector<std::vector<double>> rows;
  // Pass 0 tests the ordinary least-squares fit as it stands, so at most 99 programs are solved.
  for (std::int32_t pass = 0; pass < kMaxConstrainedPasses; ++pass) {
    if (pass > 0) {
      slopeConstraintRows(points, nPoly, nLogit, layout.table(), rows);
      setSlopeConstraints(rows, setUp.program);
      if (!solver(setUp.program, a.data())) return false;
    }
    if (k >= 5) {
      findNegativeSlopePoints(k, a.data(), layout.table(), found);
    } else if (!findNegativeSlopeCandidate(k, a, layout.table(), found)) {
      return false;
    }
    // Known negative points are enough to refit, so the full analysis is run just for coefficients
    // that pass this search.
    if (!found.empty()) {
      points.insert(points.end(), found.begin(), found.end());
      continue;
    }
    bool feasible = false, interiorOk = false, lowerOk = false, upperOk = false;
    if (!analyseFeasibility(k, a.data(), feasible, &interiorOk, &lowerOk, &upperOk, &stationary,
                            &slopes))
      return false;
    // The analysis has already cut a to six decimals, so the coefficients handed out are exactly
    // those it accepted.
    if (feasible) {
      out = a;
      return true;
    }
    addRejectedPoints(interiorOk, lowerOk, upperOk, stationary, slopes, points);
  }
  return false;
}

}  // namespace kelvo
