#include "kelvomod/numeric/special/Elementary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// The C library's log1p, expm1 and asinh are the independent references.
TEST(ElementaryTest, AccurateNearZeroRoutinesAgreeWithTheCLibrary) {
  for (double x : {-0.374, -0.1, -1e-5, -3e-16, 1e-17, 4e-16, 1e-9, 0.2, 0.374, 0.375, 3.0}) {
    EXPECT_REL_NEAR(log1pSafe(x), std::log1p(x), 4e-16) << x;
  }
  for (double x : {-30.0, -1.0, -0.5, -1e-8, 1e-20, 3e-16, 0.3, 1.0, 2.0, 50.0}) {
    EXPECT_REL_NEAR(expm1Safe(x), std::expm1(x), 4e-16) << x;
  }
  for (double x : {-1e200, -3.0, -0.25, -1e-9, 1e-300, 0.1, 0.49, 0.5, 7.0, 1e200}) {
    EXPECT_REL_NEAR(inverseHyperbolicSine(x), std::asinh(x), 4e-16) << x;
  }
  for (double x : {-0.7, -0.2, 1e-6, 0.05, 0.15, 0.6}) {
    EXPECT_REL_NEAR(atanhSeries(x), std::atanh(x), 4e-16) << x;
  }
}

TEST(ElementaryTest, Log1pMinusXKeepsItsDigitsWhereTheDirectFormCancels) {
  // ln(1+x) - x = -x^2/2 + x^3/3 - ...: reference values from the series itself.
  const double x = 1e-5;
  EXPECT_REL_NEAR(log1pMinusX(x), -x * x / 2 + x * x * x / 3 - x * x * x * x / 4, 1e-15);
  EXPECT_REL_NEAR(log1pMinusX(-0.5), std::log(0.5) + 0.5, 1e-15);
  EXPECT_REL_NEAR(log1pMinusX(3.0), std::log(4.0) - 3.0, 1e-15);
  EXPECT_EQ(log1pMinusX(0.0), 0.0);
}

TEST(ElementaryTest, EdgeValuesFollowTheirStatedForms) {
  EXPECT_EQ(log1pSafe(1e-17), 1e-17 * (1.0 - 5e-18));
  EXPECT_EQ(log1pSafe(0.375), std::log(1.375));
  EXPECT_EQ(expm1Safe(1e-20), 1e-20);
  EXPECT_EQ(expm1Safe(2.0), std::exp(2.0) - 1.0);
  EXPECT_EQ(inverseHyperbolicSine(1e200), std::log(1e200) + kLn2);
  EXPECT_EQ(inverseHyperbolicSine(-0.25), -inverseHyperbolicSine(0.25));
  EXPECT_EQ(powInt(3.0, 2), 9.0);
  EXPECT_EQ(powInt(2.0, -1), 0.5);
  EXPECT_REL_NEAR(hypotSafe(3e200, 4e200), 5e200, 1e-15);
  EXPECT_REL_NEAR(hypotSafe(-3e-200, 4e-200), 5e-200, 1e-15);
  EXPECT_EQ(hypotSafe(0.0, 0.0), 0.0);
}

TEST(ElementaryTest, PolyEvalAndTwoSumErrorAreExactWhereTheyMustBe) {
  const double c[] = {1.0, -3.0, 2.0};  // 2x^2 - 3x + 1
  EXPECT_EQ(polyEval(c, 2, 0.5), 0.0);
  EXPECT_EQ(polyEval(c, 2, 3.0), 10.0);
  EXPECT_EQ(twoSumError(1.0, 1e-17), 1e-17);
  EXPECT_EQ(twoSumError(1e16, 1.0), 1.0);
  EXPECT_EQ(twoSumError(0.5, 0.25), 0.0);
  // exp(1e16 + 1 - 1e16) = e: the lost 1 is carried by the error term.
  EXPECT_REL_NEAR(compensatedExp({1e16, 1.0, -1e16}), std::exp(1.0), 1e-15);
  // A term absorbed by a huge sum: exp(-1e200 + 921) is 0 and exp(1e200 - 921)
  // is inf, not the 0 * inf of the separate exponentials.
  EXPECT_EQ(compensatedExp({-1e200, 921.0}), 0.0);
  EXPECT_EQ(compensatedExp({1e200, -921.0}), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(compensatedExp({1.0, std::nan("")})));
}

TEST(ElementaryTest, SeriesStopOnNonFiniteInput) {
  EXPECT_TRUE(std::isnan(log1pMinusX(std::nan(""))));
  EXPECT_TRUE(std::isnan(atanhSeries(std::nan(""))));
  EXPECT_TRUE(std::isnan(inverseHyperbolicSine(std::nan(""))));
}

}  // namespace
}  // namespace kelvo
