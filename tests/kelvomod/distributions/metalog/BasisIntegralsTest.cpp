/*
 * Checks, from the bottom up, the closed forms behind the parity-order moments: integer helpers
 * first, then integrals of u^p, u^p L and u^p L^2 over y from 0 to 1, then variances and
 * covariances of single terms, and last the mean and variance a CMetalog returns. Here u = y - 1/2
 * and L = ln(y / (1 - y)).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "kelvomod/distributions/metalog/BasisIntegrals.h"
#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

constexpr double kPiSquaredBasis = 3.141592653589793 * 3.141592653589793;

// The numbers are signed: s(3, 2) = -3 and s(20, 1) = -19!. An answer of 0 also stands for
// arguments out of range, which covers negative ones and n = 21.
TEST(BasisIntegrals, StirlingNumbersOfTheFirstKind) {
  struct Case {
    int n, k;
    std::int64_t s;
  } cases[] = {{0, 0, 1},
               {5, 0, 0},
               {0, 3, 0},
               {2, 3, 0},
               {3, 2, -3},
               {4, 3, -6},
               {5, 3, 35},
               {14, 1, -6227020800},
               {14, 2, 19802759040},
               {15, 3, 392156797824},
               {20, 1, -121645100408832000},
               {21, 1, 0},
               {-1, 0, 0},
               {3, -1, 0}};
  for (const Case& c : cases) EXPECT_EQ(stirlingFirstKind(c.n, c.k), c.s) << c.n << " " << c.k;
}

// Both sizes are highest indices, not counts: (2, 3) gives 3 rows of 4 zeroed cells in one block,
// so row 1 starts 4 cells after row 0.
TEST(BasisIntegrals, IntMatrixLayout) {
  std::int64_t** m = nullptr;
  ASSERT_TRUE(allocIntMatrix(2, 3, m));
  EXPECT_EQ(m[2][3], 0);
  EXPECT_EQ(&m[1][0], &m[0][0] + 4);
  freeIntMatrix(m);
  EXPECT_EQ(m, nullptr);
  EXPECT_FALSE(allocIntMatrix(-2, 3, m));
  EXPECT_EQ(m, nullptr);
  EXPECT_FALSE(allocIntMatrix(2147483647, 2147483647, m));
  freeIntMatrix(m);
}

// Exact values from rational arithmetic.
TEST(BasisIntegrals, ClosedFormIntegrals) {
  EXPECT_EQ(basisIntegralPower(0), 1);
  EXPECT_DOUBLE_EQ(basisIntegralPower(2), 1.0 / 12);
  EXPECT_DOUBLE_EQ(basisIntegralPower(6), 1.0 / 448);
  EXPECT_DOUBLE_EQ(basisIntegralLog(1), 0.5);
  EXPECT_DOUBLE_EQ(basisIntegralLog(3), 1.0 / 12);
  // The alternating sums cancel: a few units of 1e-16 are lost.
  EXPECT_NEAR(basisIntegralLog(5), 23.0 / 1440, 1e-15);
  EXPECT_NEAR(basisIntegralLog(7), 11.0 / 3360, 1e-15);
  // The expected value has nine digits, so 1e-13 is one unit in its last place.
  EXPECT_NEAR(basisIntegralLog(13), 3.40948269e-5, 1e-13);
  EXPECT_DOUBLE_EQ(basisIntegralLogSquared(0), kPiSquaredBasis / 3);
  EXPECT_DOUBLE_EQ(basisIntegralLogSquared(2), kPiSquaredBasis / 36 + 1.0 / 3);
  EXPECT_DOUBLE_EQ(basisIntegralLogSquared(4), kPiSquaredBasis / 240 + 1.0 / 12);
  EXPECT_NEAR(basisIntegralLogSquared(8), 409.0 / 90720 + kPiSquaredBasis / 6912, 1e-15);
  EXPECT_NEAR(basisIntegralLogSquared(14), 7.11115345e-5, 1e-13);
  // These integrands are odd about y = 1/2; the functions answer NaN for such powers, not the
  // integral's value 0.
  for (double v : {basisIntegralPower(1), basisIntegralLog(2), basisIntegralLogSquared(3)})
    EXPECT_TRUE(std::isnan(v));
}

// In parity order the even-numbered terms are odd functions of u and the odd-numbered ones even,
// so a pair of mixed parity has covariance 0.
TEST(BasisIntegrals, TermVariancesAndCovariances) {
  EXPECT_EQ(basisTermVariance(1), 0);
  EXPECT_DOUBLE_EQ(basisTermVariance(2), kPiSquaredBasis / 3);
  EXPECT_DOUBLE_EQ(basisTermVariance(3), kPiSquaredBasis / 36 + 1.0 / 12);
  EXPECT_DOUBLE_EQ(basisTermVariance(4), 1.0 / 12);
  EXPECT_DOUBLE_EQ(basisTermVariance(8), 1.0 / 448);
  EXPECT_DOUBLE_EQ(evenTermCovariance(2, 4), 0.5);
  EXPECT_EQ(evenTermCovariance(2, 3), 0);
  // The integral of u^3 L less the product of the two means: 1/12 - 1/2 * 1/12.
  EXPECT_DOUBLE_EQ(oddTermCovariance(3, 5), 1.0 / 12 - 1.0 / 24);
  EXPECT_EQ(oddTermCovariance(3, 4), 0);
}

// mean2 and variance2 against mpmath quadrature of the parity-order quantile.
TEST(BasisIntegrals, ParityMeanAndVariance) {
  struct Case {
    std::vector<double> a;
    double mean, variance;
  } cases[] = {
      {{0.3, 1.2, -0.4, 0.25, 0.1}, 0.108333333333333, 5.09653890986107},
      {{5, 2}, 5, 4 * kPiSquaredBasis / 3},
      {{0, 0, 0, 0, 0, 0, 0, 1}, 0, 1.0 / 448},
      {{0, 0, 0, 0, 0, 0, 1}, 1.0 / 12, 7.0 / 360 + kPiSquaredBasis / 1344 - 1.0 / 144},
      {{1.5, 0.8, 0.3, -0.2, 0.15, 0.05, 0.04}, 1.6658333333333333, 2.0342685891414323},
      {{0.5, 1.0, 0.2, 0.3, -0.1, 0.05, 0.04, -0.03, 0.02, 0.01, -0.02, 0.015, 0.01, -0.01, 0.005,
        0.004},
       0.59496924603174604,
       3.6721543980699916},
  };
  for (const Case& c : cases) {
    CMetalog m;
    ASSERT_TRUE(m.setCoefficients(static_cast<int>(c.a.size()), c.a.data(), kNaN, kNaN));
    // Absolute, because some means are 0. For the first case the sum is 0.3 - 0.4 / 2 + 0.1 / 12 =
    // 0.108333.
    EXPECT_NEAR(m.mean2(), c.mean, 1e-14) << c.a.size();
    EXPECT_NEAR(m.variance2(), c.variance, 1e-13 * c.variance) << c.a.size();
  }
  EXPECT_TRUE(std::isnan(metalogMean(3, nullptr)));
  EXPECT_TRUE(std::isnan(metalogVariance(3, nullptr)));
}

}  // namespace
}  // namespace kelvo
