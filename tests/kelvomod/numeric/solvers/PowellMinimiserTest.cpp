/*
 * Tests a derivative-free minimiser from the outside and then through its parts: bracketing, line
 * minimisation, pattern search and the upkeep of the direction matrix, plus the singular value
 * decomposition. Objectives receive the dimension, an unused context pointer and the point. One
 * objective also counts its calls in a global, which a test must reset before it relies on the
 * count.
 */
#include "kelvomod/numeric/solvers/PowellMinimiser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "kelvomod/numeric/linalg/SingularValueDecomposition.h"

namespace kelvo {
namespace {

int gCalls = 0;

// Sums of squared deviations from (1, -2, 0.5), the kind of residual measure
// the alternate-parameter solvers minimise.
double squaredDeviation(std::uint32_t n, void*, const double* x) {
  ++gCalls;
  const double target[] = {1.0, -2.0, 0.5};
  double s = 0.0;
  for (std::uint32_t i = 0; i < n; ++i) s += (x[i] - target[i]) * (x[i] - target[i]);
  return s;
}

// Absolute deviations of two coupled quantities: a mean a + b = 3 and a spread a - b = 1.
double coupledAbsolute(std::uint32_t, void*, const double* x) {
  // Zero at (2, 1), where 2 + 1 = 3 and 2 - 1 = 1. The kinks run along the diagonals, not the
  // axes, so moving one coordinate at a time is not enough in general.
  return std::fabs(x[0] + x[1] - 3.0) + std::fabs(x[0] - x[1] - 1.0);
}

TEST(PowellMinimiserTest, FindsTheMinimumOfResidualMeasures) {
  // A smaller n uses the leading entries of the start and of the target.
  for (std::uint32_t n : {1u, 2u, 3u}) {
    const double start[] = {5.0, 5.0, 5.0};
    double x[3];
    minimizePowell(n, start, nullptr, x, squaredDeviation);
    EXPECT_LT(squaredDeviation(n, nullptr, x), 1e-12) << n;
  }
  const double start[] = {0.0, 0.0};
  double x[2];
  minimizePowell(2, start, nullptr, x, coupledAbsolute);
  EXPECT_NEAR(x[0], 2.0, 1e-6);
  EXPECT_NEAR(x[1], 1.0, 1e-6);
}

TEST(PowellMinimiserTest, StartAtTheMinimumCostsOneEvaluation) {
  const double start[] = {1.0, -2.0, 0.5};
  double x[3] = {};
  gCalls = 0;
  minimizePowell(3, start, nullptr, x, squaredDeviation);
  // The objective is exactly 0 at the start, and the search must stop there without probing
  // further.
  EXPECT_EQ(gCalls, 1);
  EXPECT_EQ(x[0], 1.0);
  EXPECT_EQ(x[1], -2.0);
  EXPECT_EQ(x[2], 0.5);
}

double nowhereZero(std::uint32_t, void*, const double* x) {
  // The least value is 1, at multiples of pi, and x[1] has no effect, so a stop that waits for 0
  // would not come.
  return 1.0 + std::fabs(std::sin(x[0]));
}

TEST(PowellMinimiserTest, EndsOnAnObjectiveThatNeverReachesZero) {
  const double start[] = {0.3, 0.7};
  double x[2];
  minimizePowell(2, start, nullptr, x, nowhereZero);
  EXPECT_NEAR(nowhereZero(2, nullptr, x), 1.0, 1e-6);
}

TEST(PowellMinimiserTest, LineSearchPartsBracketAndMinimiseAlongADirection) {
  const double x0[] = {0.0, 0.0, 0.0};
  const double dir[] = {1.0, 0.0, 0.0};
  double lower, middle, upper;
  // Along x0 + t * dir the objective is (t - 1)^2 + 4.25, so the bracket must enclose t = 1.
  bracketMinimum(3, nullptr, dir, x0, lower, middle, upper, squaredDeviation);
  EXPECT_LT(lower, 1.0);
  EXPECT_GT(upper, 1.0);
  // The return value is the position t; the objective there is 4.25.
  EXPECT_NEAR(brentMinimise(3, nullptr, dir, x0, lower, middle, upper, 100, squaredDeviation), 1.0,
              1e-7);
  double x[] = {0.0, 0.0, 0.0};
  const double diagonal[] = {0.0, -1.0, 0.0};
  // Here the return value is the objective, and x is moved in place. With x[1] at -2 the other two
  // coordinates leave 1 + 0.25.
  EXPECT_NEAR(patternSearch(3, nullptr, diagonal, x, 100, squaredDeviation), 1.0 + 0.25, 1e-5);
  EXPECT_NEAR(x[1], -2.0, 1e-3);
}

TEST(PowellMinimiserTest, DirectionsAreOrthonormalisedOrReset) {
  double** d = nullptr;
  ASSERT_TRUE(allocDoubleMatrix(3, 3, d));
  const double m[3][3] = {{1, 1, 1}, {1, 0, 1}, {-1, -1, 0}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) d[r][c] = m[r][c];
  // The last argument chooses the action: 0 orthonormalises the columns, 1 resets the matrix to
  // the identity.
  orthonormaliseDirections(3, d, 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0.0;
      for (int r = 0; r < 3; ++r) dot += d[r][i] * d[r][j];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-14);
    }
  orthonormaliseDirections(3, d, 1);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(d[r][c], r == c ? 1.0 : 0.0);
  freeDoubleMatrix(d);
  EXPECT_EQ(d, nullptr);
}

TEST(PowellMinimiserTest, SingularValueDecompositionReassemblesItsMatrix) {
  const double a0[4][3] = {{2, -1, 0}, {4, 3, -2}, {-1, 0.5, 7}, {0, 1, 1}};
  double **a = nullptr, **v = nullptr;
  ASSERT_TRUE(allocDoubleMatrix(4, 3, a));
  ASSERT_TRUE(allocDoubleMatrix(3, 3, v));
  // The decomposition works with indices from 1, so row 4 and column 3 must exist in the
  // allocation.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) a[i + 1][j + 1] = a0[i][j];
  double w[4];
  svdDecompose(a, 4, 3, w, v);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) {
      double s = 0.0;
      // The decomposition has replaced a by its left factor, and v comes back untransposed, hence
      // v[j][k].
      for (int k = 1; k <= 3; ++k) s += a[i][k] * w[k] * v[j][k];
      EXPECT_NEAR(s, a0[i - 1][j - 1], 1e-13);
    }
  for (int k = 1; k <= 3; ++k) EXPECT_GE(w[k], 0.0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double uu = 0.0, vv = 0.0;
      for (int k = 1; k <= 4; ++k) uu += a[k][i] * a[k][j];
      for (int k = 1; k <= 3; ++k) vv += v[k][i] * v[k][j];
      EXPECT_NEAR(uu, i == j ? 1.0 : 0.0, 1e-14);
      EXPECT_NEAR(vv, i == j ? 1.0 : 0.0, 1e-14);
    }
  freeDoubleMatrix(a);
  freeDoubleMatrix(v);
}

}  // namespace
}  // namespace kelvo
