/*
 * Tests LU decomposition with what is built on it (determinant, inverse, solve, back
 * substitution), and Cholesky factors. Results are compared with known answers, with products that
 * must give back the input, and, for orders up to 100, bit for bit with a plain Crout elimination
 * written out here. The decomposition replaces the matrix by its factors and fills an index of row
 * interchanges; back substitution needs both, unchanged, and replaces the right-hand side by the
 * solution.
 */
#include "kelvomod/numeric/linalg/LuDecomposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "kelvomod/numeric/linalg/Cholesky.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/linalg/MatrixTestSupport.h"

namespace kelvo {
namespace {

using test::fill;
using test::patternValue;

// A = L U with a unit lower L and an upper U of diagonal 1.5, 0.5, 1.5, ...:
// its determinant is the product of that diagonal. The off-diagonal entries
// shrink with n so that A stays well conditioned.
void knownDeterminantMatrix(DoubleMatrixOwner& a, int n, double& determinant) {
  // The product below sums over all k, so it relies on the entries not set here being zero.
  DoubleMatrixOwner l(n, n), u(n, n);
  // For n = 6 this ends at 0.75^3 = 0.421875, and for n = 101 at about 8.5e-7, which is why the
  // caller compares relative errors.
  determinant = 1.0;
  for (int i = 1; i <= n; ++i) {
    l[i][i] = 1.0;
    u[i][i] = i % 2 ? 1.5 : 0.5;
    determinant *= u[i][i];
    for (int j = 1; j < i; ++j) l[i][j] = 0.3 * patternValue(i, j) / n;
    for (int j = i + 1; j <= n; ++j) u[i][j] = patternValue(j, i) / n;
  }
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0.0;
      for (int k = 1; k <= n; ++k) s += l[i][k] * u[k][j];
      a[i][j] = s;
    }
}

TEST(LuDecompositionTest, PermutationInvertsWithOneInterchange) {
  DoubleMatrixOwner m(2, 2);
  fill(m, {{0, 1}, {1, 0}});
  ASSERT_TRUE(luInverse(2, m.get(), false));
  EXPECT_EQ(m[1][1], 0.0);
  EXPECT_EQ(m[1][2], 1.0);
  EXPECT_EQ(m[2][1], 1.0);
  EXPECT_EQ(m[2][2], 0.0);
  fill(m, {{0, 1}, {1, 0}});
  EXPECT_EQ(luDeterminant(2, m.get(), false), -1.0);
}

TEST(LuDecompositionTest, SingularMatricesAreReported) {
  DoubleMatrixOwner m(3, 3);
  fill(m, {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}});
  int index[4];
  double sign;
  EXPECT_FALSE(luDecompose(m.get(), 3, index, sign));
  EXPECT_EQ(m[1][1], 1.0);  // stopped before any elimination step
  EXPECT_EQ(m[3][1], 4.0);
  // Row 2 is twice row 1, so no row is zero and the failure appears at the last pivot: 6 - 0.5 * 6
  // - 2 * 1.5 = 0.
  fill(m, {{1, 2, 3}, {2, 4, 6}, {4, 5, 6}});
  EXPECT_FALSE(luInverse(3, m.get(), false));
  EXPECT_EQ(m[2][2], 4.0);  // unchanged
  // The determinant has no separate failure result: a singular matrix yields exactly 0.
  EXPECT_EQ(luDeterminant(3, m.get(), false), 0.0);
  fill(m, {{1, 2, 3}, {2, 4, 6}, {4, 5, 6}});
  double b[] = {0, 1, 2, 3};
  EXPECT_FALSE(gaussJordanSolve(m.get(), 3, b));
}

// Reference: numpy.linalg.det and numpy.linalg.solve.
TEST(LuDecompositionTest, DeterminantAndSolveAgreeWithNumpy) {
  const std::vector<std::vector<double>> rows = {
      {4, -2, 1, 3}, {3, 6, -4, 2}, {2, 1, 8, -5}, {1, -3, 2, 7}};
  const double expected[] = {-0.0991535671100362, 0.6499395405078598, 0.7285368802902056,
                             0.6559854897218863};
  DoubleMatrixOwner m(4, 4);
  fill(m, rows);
  EXPECT_REL_NEAR(luDeterminant(4, m.get(), false), 1654.0, 1e-14);
  for (bool zeroBased : {false, true}) {  // own Gauss-Jordan, then LAPACK
    // The solve may overwrite the matrix, so it is filled anew for each base.
    fill(m, rows, zeroBased);
    const int o = zeroBased ? 0 : 1;
    double rhs[5] = {};
    for (int i = 0; i < 4; ++i) rhs[i + o] = i + 1.0;
    ASSERT_TRUE(luSolve(m.get(), 4, rhs, zeroBased));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rhs[i + o], expected[i], 1e-14) << zeroBased;
  }
}

TEST(LuDecompositionTest, OwnAndLapackRoutesGiveInverseAndDeterminant) {
  // 101 is the first order beyond those compared bit for bit further down, so here the result is
  // checked just to a tolerance.
  for (int n : {6, 101}) {
    DoubleMatrixOwner a(n, n), inverse(n, n), work(n, n);
    double determinant;
    knownDeterminantMatrix(a, n, determinant);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) inverse[i][j] = work[i][j] = a[i][j];
    EXPECT_REL_NEAR(luDeterminant(n, work.get(), false), determinant, 1e-11) << n;
    ASSERT_TRUE(luInverse(n, inverse.get(), false));
    DoubleMatrixOwner identity(n, n);
    for (int i = 1; i <= n; ++i) identity[i][i] = 1.0;
    EXPECT_LT(test::productError(n, a.get(), inverse.get(), identity.get()), 1e-10) << n;
  }
}

TEST(LuDecompositionTest, NegativeOrdersAreRefused) {
  DoubleMatrixOwner m(2, 2);
  int index[3];
  double sign;
  double b[3] = {};
  EXPECT_FALSE(luDecompose(m.get(), -1, index, sign));
  // With no status to return, the determinant answers a refused order with 0.
  EXPECT_EQ(luDeterminant(-1, m.get(), false), 0.0);
  EXPECT_EQ(luDeterminant(-1, m.get(), true), 0.0);
  EXPECT_FALSE(luInverse(-1, m.get(), false));
  EXPECT_FALSE(luSolve(m.get(), -1, b, false));
  EXPECT_FALSE(gaussJordanSolve(m.get(), -1, b));
  EXPECT_FALSE(choleskyFactor(m.get(), -1));
}

// Crout's method as inner products, column by column: the order of
// arithmetic the decomposition must keep (printed digits depend on it).
bool croutByInnerProducts(double** m, int n, int* index) {
  // scale[i] is 1 over the largest magnitude in row i, so pivots are compared relative to their
  // rows. A row (4, -6, 0) gets 1 / 6.
  std::vector<double> scale(static_cast<std::size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int j = 1; j <= n; ++j) big = std::fmax(big, std::fabs(m[i][j]));
    // A zero row has no scale and makes the matrix singular; returning here leaves m as it was.
    if (big == 0.0) return false;
    scale[i] = 1.0 / big;
  }
  for (int j = 1; j <= n; ++j) {
    // Entries above the diagonal. Going down the column matters, because row i uses the finished
    // m[k][j] of the rows above it.
    for (int i = 1; i < j; ++i) {
      double s = m[i][j];
      for (int k = 1; k < i; ++k) s -= m[i][k] * m[k][j];
      m[i][j] = s;
    }
    double big = 0.0;
    int pivot = j;
    for (int i = j; i <= n; ++i) {
      double s = m[i][j];
      // The terms are subtracted one at a time with k ascending. Another grouping is equal
      // algebraically but can round differently and fail the bitwise comparison.
      for (int k = 1; k < j; ++k) s -= m[i][k] * m[k][j];
      m[i][j] = s;
      // With >= the lowest of tied rows wins: scaled candidates 0.25 and 0.25 select the later
      // one. A NaN candidate fails the test and is not chosen.
      if (scale[i] * std::fabs(s) >= big) {
        big = scale[i] * std::fabs(s);
        pivot = i;
      }
    }
    if (pivot != j) {
      // Whole rows are exchanged, including the multipliers already stored in the columns to the
      // left.
      for (int k = 1; k <= n; ++k) std::swap(m[pivot][k], m[j][k]);
      // Row j's scale moves down with the row. scale[j] needs no update because later columns
      // search below row j.
      scale[pivot] = scale[j];
    }
    // Records the interchange made at step j, not a final row order, so back substitution has to
    // replay the entries in sequence.
    index[j] = pivot;
    if (m[j][j] == 0.0) return false;
    // Multiplying by the reciprocal rounds twice where a division would round once, so replacing
    // it could change the last bit.
    for (int i = j + 1; i <= n; ++i) m[i][j] *= 1.0 / m[j][j];
  }
  return true;
}

bool sameBits(double a, double b) {
  // Comparing bytes tells 0.0 from -0.0, which == would not. Two NaNs count as equal whatever
  // their bits.
  return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b);
}

// Matrices of every order to 100 with random entries, small integers (ties
// among pivots), zeros, magnitudes from 2^-600 to 2^600 and infinities.
std::vector<std::pair<int, std::vector<double>>> mixedMatrices() {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::uniform_int_distribution<int> small(-3, 3);
  std::vector<std::pair<int, std::vector<double>>> matrices;
  for (int trial = 0; trial < 150; ++trial) {
    // Orders run from 1 to 100 and then from 1 to 50 again. As 100 is a multiple of 5, a repeated
    // order gets the same kind of entries with new draws.
    const int n = 1 + trial % 100;
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (double& x : a) {
      switch (trial % 5) {
        case 0: x = uniform(random); break;
        case 1: x = small(random); break;
        case 2: x = small(random) == 0 ? 0.0 : 1e3 * uniform(random); break;
        case 3: x = std::ldexp(uniform(random), 200 * small(random)); break;
        default:
          // About one entry in twenty is infinite. The scale of such a row is 1 / infinity = 0,
          // and 0 * infinity is NaN, so this kind also tests how NaN passes through the pivot
          // search.
          x = uniform(random) > 0.9 ? std::numeric_limits<double>::infinity() : uniform(random);
      }
    }
    matrices.emplace_back(n, std::move(a));
  }
  return matrices;
}

TEST(LuDecompositionTest, KeepsCroutsArithmeticBitForBit) {
  for (const auto& [n, entries] : mixedMatrices()) {
    DoubleMatrixOwner decomposed(n, n), expected(n, n), inverse(n, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        decomposed[i][j] = expected[i][j] = inverse[i][j] = entries[(i - 1) * n + j - 1];
    std::vector<int> index(n + 1), expectedIndex(n + 1);
    double sign;
    const bool decomposes = croutByInnerProducts(expected.get(), n, expectedIndex.data());
    // Both routines must also agree on which matrices are singular.
    ASSERT_EQ(luDecompose(decomposed.get(), n, index.data(), sign), decomposes) << n;
    ASSERT_EQ(luInverse(n, inverse.get(), false), decomposes) << n;
    // After a failure the factors are incomplete, so there is nothing to compare.
    if (!decomposes) continue;
    // The whole vectors are compared, so the unused slot 0 must still hold its initial 0.
    EXPECT_EQ(index, expectedIndex) << n;
    // The inverse column by column through back substitution.
    std::vector<double> column(n + 1);
    for (int j = 1; j <= n; ++j) {
      // The column still holds the previous solution, so it is cleared before the next unit vector
      // is set.
      std::fill(column.begin(), column.end(), 0.0);
      column[j] = 1.0;
      luBackSubstitute(expected.get(), n, expectedIndex.data(), column.data());
      for (int i = 1; i <= n; ++i) {
        ASSERT_TRUE(sameBits(decomposed[i][j], expected[i][j])) << n << " lu " << i << "," << j;
        ASSERT_TRUE(sameBits(inverse[i][j], column[i])) << n << " inverse " << i << "," << j;
      }
    }
  }
}

TEST(LuDecompositionTest, DecomposeAndBackSubstitute) {
  DoubleMatrixOwner m(3, 3);
  fill(m, {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}});
  int index[4];
  double sign;
  ASSERT_TRUE(luDecompose(m.get(), 3, index, sign));
  // Slot 0 is padding. Substituting the solution: 2 + 1 + 2 = 5, 4 - 6 = -2 and -2 + 7 + 4 = 9.
  double b[] = {0, 5, -2, 9};  // solution (1, 1, 2)
  luBackSubstitute(m.get(), 3, index, b);
  EXPECT_NEAR(b[1], 1.0, 1e-15);
  EXPECT_NEAR(b[2], 1.0, 1e-15);
  EXPECT_NEAR(b[3], 2.0, 1e-15);
}

TEST(CholeskyTest, FactorsPositiveDefiniteMatricesOfEverySize) {
  for (int n : {3, 101}) {
    DoubleMatrixOwner b(n, n), a(n, n), l(n, n), lt(n, n);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) b[i][j] = patternValue(i, j);
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        // Starting the diagonal at n makes A = B B^T + n I, whose eigenvalues are at least n, so
        // the factor exists whatever B holds.
        double s = i == j ? n : 0.0;
        for (int k = 1; k <= n; ++k) s += b[i][k] * b[j][k];
        a[i][j] = l[i][j] = s;
      }
    ASSERT_TRUE(choleskyFactor(l.get(), n)) << n;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        if (j > i) {
          // Stale upper entries would spoil the product below, which takes l and its transpose as
          // full matrices.
          EXPECT_EQ(l[i][j], 0.0);
        }
        lt[j][i] = l[i][j];
      }
    EXPECT_LT(test::productError(n, l.get(), lt.get(), a.get()), 1e-11 * n) << n;
  }
  DoubleMatrixOwner indefinite(2, 2);
  fill(indefinite, {{1, 2}, {2, 1}});
  // The second pivot is 1 - 2 * 2 = -3, so no real factor exists.
  EXPECT_FALSE(choleskyFactor(indefinite.get(), 2));
  // A NaN pivot is neither positive nor <= 0, as both comparisons are false, yet it has to be
  // refused.
  fill(indefinite, {{std::nan(""), 0}, {0, 1}});
  EXPECT_FALSE(choleskyFactor(indefinite.get(), 2));
}

}  // namespace
}  // namespace kelvo
