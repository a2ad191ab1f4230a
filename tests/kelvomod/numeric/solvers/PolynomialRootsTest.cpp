/*
 * Checks the polynomial solver against known roots and against input it must refuse, then runs
 * matrix balancing followed by the Hessenberg eigenvalue routine. Coefficients go in from the
 * constant term upwards, while roots and matrices are indexed from 1, so the output arrays need
 * one element more than the degree.
 */
#include "kelvomod/numeric/solvers/PolynomialRoots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {
namespace {

TEST(PolynomialRootsTest, QuadraticsGiveTheirRootsInOrder) {
  const double circle[] = {1.0, 0.0, 1.0};  // x^2 + 1
  double re[3], im[3];
  ASSERT_TRUE(polynomialRoots(circle, 2, re, im));
  EXPECT_NEAR(re[1], 0.0, 1e-15);
  EXPECT_NEAR(re[2], 0.0, 1e-15);
  // Both real parts are 0, so the order within the pair shows in the imaginary parts, negative
  // first.
  EXPECT_DOUBLE_EQ(im[1], -1.0);
  EXPECT_DOUBLE_EQ(im[2], 1.0);

  const double twoRoots[] = {2.0, -3.0, 1.0};  // (x - 1)(x - 2)
  ASSERT_TRUE(polynomialRoots(twoRoots, 2, re, im));
  EXPECT_DOUBLE_EQ(re[1], 1.0);
  EXPECT_DOUBLE_EQ(re[2], 2.0);
  EXPECT_EQ(im[1], 0.0);
  EXPECT_EQ(im[2], 0.0);
}

TEST(PolynomialRootsTest, ProductOfLinearFactorsAndRootsOfUnityAtTheLargestDegree) {
  // (x - 1)(x - 2)...(x - 8), expanded exactly in doubles.
  std::vector<double> c{1.0};
  for (int r = 1; r <= 8; ++r) {
    std::vector<double> next(c.size() + 1, 0.0);
    for (std::size_t i = 0; i < c.size(); ++i) {
      next[i + 1] += c[i];
      // Multiplies c by (x - r): the shifted copy is the x term, this one the -r term. From {1}, r
      // = 1 gives {-1, 1} and r = 2 gives {2, -3, 1}.
      next[i] -= r * c[i];
    }
    c = next;
  }
  double re[51], im[51];
  ASSERT_TRUE(polynomialRoots(c.data(), 8, re, im));
  for (int k = 1; k <= 8; ++k) {
    EXPECT_NEAR(re[k], k, 1e-9 * k);
    EXPECT_NEAR(im[k], 0.0, 1e-9);
  }

  // x^50 - 1: the fiftieth roots of unity.
  std::vector<double> unity(51, 0.0);
  unity[0] = -1.0;
  unity[50] = 1.0;
  ASSERT_TRUE(polynomialRoots(unity.data(), 50, re, im));
  for (int k = 1; k <= 50; ++k) {
    EXPECT_NEAR(std::hypot(re[k], im[k]), 1.0, 1e-12) << k;
    if (k > 1) {
      // Conjugate roots share a real part, so neighbours may be equal.
      EXPECT_LE(re[k - 1], re[k]);
    }
  }
  EXPECT_NEAR(re[1], -1.0, 1e-12);
  EXPECT_NEAR(re[50], 1.0, 1e-12);
}

TEST(PolynomialRootsTest, RefusesWhatItCannotSolve) {
  std::vector<double> c(52, 1.0);
  double re[52], im[52];
  EXPECT_FALSE(polynomialRoots(c.data(), 51, re, im));
  const double zeroLead[] = {1.0, 2.0, 0.0};
  EXPECT_FALSE(polynomialRoots(zeroLead, 2, re, im));
  EXPECT_FALSE(polynomialRoots(nullptr, 2, re, im));
  // Taken as degree 1 the leading coefficient is 2, so the null output array is what causes the
  // refusal.
  EXPECT_FALSE(polynomialRoots(zeroLead, 1, nullptr, im));
  EXPECT_FALSE(polynomialRoots(zeroLead, -1, re, im));
  const double notANumber[] = {std::nan(""), 1.0, 1.0};
  EXPECT_FALSE(polynomialRoots(notANumber, 2, re, im));
}

TEST(PolynomialRootsTest, BalancingKeepsTheEigenvaluesAndEvensTheNorms) {
  double** m = nullptr;
  // [[1, 1e6], [1e-6, 2]]: eigenvalues of the trace 3 and determinant 1.
  double data[3][3] = {{0, 0, 0}, {0, 1.0, 1e6}, {0, 1e-6, 2.0}};
  double* rows[3] = {data[0], data[1], data[2]};
  m = rows;
  balanceMatrix(m, 2);
  EXPECT_LT(std::fabs(m[1][2]), 10.0);
  EXPECT_GT(std::fabs(m[2][1]), 0.1);
  // Balancing scales the two off-diagonal entries by reciprocal factors, so their product stays
  // 1e6 * 1e-6 = 1.
  EXPECT_DOUBLE_EQ(m[1][2] * m[2][1], 1.0);
  double re[3], im[3];
  ASSERT_TRUE(hessenbergEigenvalues(m, 2, re, im));
  EXPECT_NEAR(re[1] + re[2], 3.0, 1e-14);
  EXPECT_NEAR(re[1] * re[2], 1.0, 1e-14);
}

}  // namespace
}  // namespace kelvo
