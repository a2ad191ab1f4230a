#include "kelvomod/numeric/linalg/LapackWorkers.h"

#include <gtest/gtest.h>

#include <cmath>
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
    EXPECT_DOUBLE_EQ(d, -1.0);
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
    EXPECT_NEAR(m[o + 1][o], -1.0 / 3, 1e-15);
    EXPECT_NEAR(m[o + 1][o + 1], 2.0 / 3, 1e-15);
  }
  DoubleMatrixOwner singular(2, 2);
  fill(singular, {{1, 1}, {1, 1}});
  EXPECT_FALSE(symmetricInverseLapack(2, singular.get(), false));
}

TEST(LapackWorkersTest, CholeskyFactorOrRefusal) {
  for (bool zeroBased : {false, true}) {
    const int o = zeroBased ? 0 : 1;
    DoubleMatrixOwner m(2, 2);
    fill(m, {{4, 7}, {2, 5}}, zeroBased);  // upper junk: the lower triangle is read
    ASSERT_TRUE(symmetricFactorLapack(2, m.get(), zeroBased));
    EXPECT_DOUBLE_EQ(m[o][o], 2.0);
    EXPECT_DOUBLE_EQ(m[o + 1][o], 1.0);
    EXPECT_DOUBLE_EQ(m[o + 1][o + 1], 2.0);
    EXPECT_EQ(m[o][o + 1], 0.0);
  }
  DoubleMatrixOwner indefinite(2, 2);
  fill(indefinite, {{1, 2}, {2, 1}});
  EXPECT_FALSE(symmetricFactorLapack(2, indefinite.get(), false));
  EXPECT_EQ(indefinite[1][1], 1.0);
  EXPECT_EQ(indefinite[2][1], 2.0);
}

}  // namespace
}  // namespace kelvo
