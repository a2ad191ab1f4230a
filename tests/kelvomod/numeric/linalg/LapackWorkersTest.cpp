/*
 * Checks the LAPACK-backed determinant, inverse, solve, eigenvalue and symmetric routines, mostly
 * in a loop over 1-based and 0-based storage. Matrices are filled in the chosen base, and results
 * are read back through an offset o that is 1 or 0. The inverse, solve and factor routines
 * overwrite their input on success, so a matrix is refilled before reuse, while the failure cases
 * check that the input survives.
 */
#include "kelvomod/numeric/linalg/LapackWorkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <numbers>

#include "kelvomod/numeric/linalg/DoubleMatrix.h"
#include "tests/kelvomod/numeric/linalg/MatrixTestSupport.h"

namespace kelvo {
namespace {

using test::fill;

TEST(LapackWorkersTest, RowSwappedIdentityHasDeterminantMinusOneInBothBases) {
  for (bool zeroBased : {false, true}) {
    DoubleMatrixOwner m(3, 3);
    fill(m, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, zeroBased);
    double d = 0;
    EXPECT_TRUE(luDeterminantLapack(3, m.get(), d, zeroBased));
    // One row interchange turns the identity into this matrix, and each interchange flips the
    // sign.
    EXPECT_DOUBLE_EQ(d, -1.0);
  }
}

// A matrix that is not symmetric, so that working on its transpose by
// mistake shows: the inverse times the matrix is the identity, the solution
// satisfies the system, the determinant is 25. Two equal rows make all three
// fail, leaving the inputs as they were.
TEST(LapackWorkersTest, InverseSolveAndDeterminantOfAnUnsymmetricMatrix) {
  const std::vector<std::vector<double>> a = {{2, 1, 0}, {0, 3, 1}, {1, 0, 4}};
  const double given[3][3] = {{2, 1, 0}, {0, 3, 1}, {1, 0, 4}};
  for (bool zeroBased : {false, true}) {
    const int o = zeroBased ? 0 : 1;
    DoubleMatrixOwner m(3, 3);
    fill(m, a, zeroBased);
    double d = 0;
    EXPECT_TRUE(luDeterminantLapack(3, m.get(), d, zeroBased));
    // Along the first row: 2 * (3 * 4 - 1 * 0) - 1 * (0 * 4 - 1 * 1) = 24 + 1.
    EXPECT_NEAR(d, 25.0, 1e-13);
    // There is no refill after the determinant, so this also requires that call to leave the
    // matrix intact.
    ASSERT_TRUE(luInverseLapack(3, m.get(), zeroBased));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double s = 0;
        for (int k = 0; k < 3; ++k) s += given[i][k] * m[k + o][j + o];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << i << ' ' << j;
      }
    // The matrix holds its inverse by now and must be restored before the solve.
    fill(m, a, zeroBased);
    double b[4] = {1, 2, 3, 4};
    // Copied because the solve puts the solution into b. The right-hand side is (1, 2, 3) in base
    // 0 and (2, 3, 4) in base 1.
    const double rhs[3] = {b[o], b[o + 1], b[o + 2]};
    ASSERT_TRUE(luSolveLapack(3, m.get(), b, zeroBased));
    for (int i = 0; i < 3; ++i) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += given[i][k] * b[k + o];
      EXPECT_NEAR(s, rhs[i], 1e-14) << i;
    }

    fill(m, {{1, 2, 3}, {1, 2, 3}, {0, 1, 5}}, zeroBased);
    double unchanged[4] = {1, 2, 3, 4};
    EXPECT_FALSE(luDeterminantLapack(3, m.get(), d, zeroBased));
    // d still held about 25 from the first call, so the failing call itself must have stored the
    // 0.
    EXPECT_EQ(d, 0.0);
    EXPECT_FALSE(luInverseLapack(3, m.get(), zeroBased));
    EXPECT_FALSE(luSolveLapack(3, m.get(), unchanged, zeroBased));
    EXPECT_EQ(m[o][o + 2], 3.0);
    EXPECT_EQ(m[o + 2][o + 2], 5.0);
    // Slot o + 1 started as o + 2: 2 in base 0 and 3 in base 1.
    EXPECT_EQ(unchanged[o + 1], o + 2.0);
  }
}

TEST(LapackWorkersTest, RotationEigenvaluesPositiveImaginaryFirst) {
  const double t = 0.7;
  for (bool zeroBased : {false, true}) {
    const int o = zeroBased ? 0 : 1;
    DoubleMatrixOwner m(2, 2);
    fill(m, {{std::cos(t), -std::sin(t)}, {std::sin(t), std::cos(t)}}, zeroBased);
    double re[3] = {}, im[3] = {};
    ASSERT_TRUE(eigenGeneralLapack(2, m.get(), re, im, nullptr, zeroBased));
    // The eigenvalues of a rotation by t are cos t + i sin t and its conjugate. They are compared
    // slot by slot without sorting, so the order of the pair matters.
    EXPECT_NEAR(re[o], std::cos(t), 1e-14);
    EXPECT_NEAR(re[o + 1], std::cos(t), 1e-14);
    EXPECT_NEAR(im[o], std::sin(t), 1e-14);
    EXPECT_NEAR(im[o + 1], -std::sin(t), 1e-14);
  }
}

TEST(LapackWorkersTest, SymmetricInverseFromUpperTriangle) {
  for (bool zeroBased : {false, true}) {
    const int o = zeroBased ? 0 : 1;
    // Lower triangle holds junk: only the upper one is read.
    DoubleMatrixOwner m(2, 2);
    fill(m, {{2, 1}, {99, 2}}, zeroBased);
    ASSERT_TRUE(symmetricInverseLapack(2, m.get(), zeroBased));
    // inverse of {{2,1},{1,2}} is {{2,-1},{-1,2}} / 3
    EXPECT_NEAR(m[o][o], 2.0 / 3, 1e-15);
    EXPECT_NEAR(m[o][o + 1], -1.0 / 3, 1e-15);
    // The 99 has been replaced: the result fills both triangles although the input is taken from
    // one.
    EXPECT_NEAR(m[o + 1][o], -1.0 / 3, 1e-15);
    EXPECT_NEAR(m[o + 1][o + 1], 2.0 / 3, 1e-15);
  }
  DoubleMatrixOwner singular(2, 2);
  fill(singular, {{1, 1}, {1, 1}});
  // The determinant is 1 * 1 - 1 * 1 = 0, so there is no inverse.
  EXPECT_FALSE(symmetricInverseLapack(2, singular.get(), false));
}

TEST(LapackWorkersTest, CholeskyFactorOrRefusal) {
  for (bool zeroBased : {false, true}) {
    const int o = zeroBased ? 0 : 1;
    DoubleMatrixOwner m(2, 2);
    fill(m, {{4, 7}, {2, 5}}, zeroBased);  // upper junk: the lower triangle is read
    ASSERT_TRUE(symmetricFactorLapack(2, m.get(), zeroBased));
    // From the lower triangle 4, 2, 5: sqrt(4) = 2, then 2 / 2 = 1, then sqrt(5 - 1 * 1) = 2.
    EXPECT_DOUBLE_EQ(m[o][o], 2.0);
    EXPECT_DOUBLE_EQ(m[o + 1][o], 1.0);
    EXPECT_DOUBLE_EQ(m[o + 1][o + 1], 2.0);
    // The unused 7 is cleared, so the result can be multiplied as a full matrix.
    EXPECT_EQ(m[o][o + 1], 0.0);
  }
  DoubleMatrixOwner indefinite(2, 2);
  fill(indefinite, {{1, 2}, {2, 1}});
  // The second pivot would be 1 - 2 * 2 = -3, which has no real root; the input must remain as
  // given.
  EXPECT_FALSE(symmetricFactorLapack(2, indefinite.get(), false));
  EXPECT_EQ(indefinite[1][1], 1.0);
  EXPECT_EQ(indefinite[2][1], 2.0);
}

}  // namespace
}  // namespace kelvo
