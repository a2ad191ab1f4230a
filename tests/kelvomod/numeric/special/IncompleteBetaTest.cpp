#include "kelvomod/numeric/special/IncompleteBeta.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/special/SpecialFunctionGolden.h"

namespace kelvo {
namespace {

TEST(IncompleteBetaTest, BothTailsMatchGoldenValues) {
  for (const auto& g : golden::kIncompleteBeta) {
    EXPECT_REL_NEAR(incompleteBeta(g.a, g.b, g.x, 0), g.lower, 1e-13)
        << g.a << ", " << g.b << ", " << g.x;
    EXPECT_REL_NEAR(incompleteBeta(g.a, g.b, g.x, 1), g.upper, 1e-13)
        << g.a << ", " << g.b << ", " << g.x;
  }
}

// Shapes above 10000: lambda = (a + b) y - b is formed with a cancellation of
// a few decimal digits, and near the mean the values fall steeply; 2e-13 is reached.
TEST(IncompleteBetaTest, LargeShapesMatchGoldenValues) {
  for (const auto& g : golden::kIncompleteBetaLargeShapes) {
    EXPECT_REL_NEAR(incompleteBeta(g.a, g.b, g.x, 0), g.lower, 2e-13)
        << g.a << ", " << g.b << ", " << g.x;
    EXPECT_REL_NEAR(incompleteBeta(g.a, g.b, g.x, 1), g.upper, 2e-13)
        << g.a << ", " << g.b << ", " << g.x;
  }
}

// Tails below 1e-30 (down to 1e-300): the prefix x^a y^b / B(a, b) is the
// exponential of a logarithm of several hundred, whose relative sensitivity to
// the rounded arguments exceeds 1000; 5e-13 is reached.
TEST(IncompleteBetaTest, DeepTailsMatchGoldenValues) {
  for (const auto& g : golden::kIncompleteBetaDeepTail) {
    EXPECT_REL_NEAR(incompleteBeta(g.a, g.b, g.x, 0), g.lower, 5e-13)
        << g.a << ", " << g.b << ", " << g.x;
    EXPECT_REL_NEAR(incompleteBeta(g.a, g.b, g.x, 1), g.upper, 5e-13)
        << g.a << ", " << g.b << ", " << g.x;
  }
}

TEST(IncompleteBetaTest, EndCasesAndClosedForms) {
  EXPECT_EQ(incompleteBeta(2.0, 3.0, 0.0, 0), 0.0);
  EXPECT_EQ(incompleteBeta(2.0, 3.0, 0.0, 1), 1.0);
  EXPECT_EQ(incompleteBeta(2.0, 3.0, 1.0, 0), 1.0);
  EXPECT_REL_NEAR(incompleteBeta(0.5, 0.5, 0.25, 0), 1.0 / 3.0, 1e-15);
  EXPECT_EQ(incompleteBeta(1e-40, 1e-40, 0.3, 0), 0.5);
  EXPECT_REL_NEAR(incompleteBeta(2.5, 1.0, 0.95, 0), std::pow(0.95, 2.5), 1e-15);
  EXPECT_REL_NEAR(incompleteBeta(2.5, 1.0, 0.95, 1), -std::expm1(2.5 * std::log(0.95)), 1e-15);
}

// With b = 1 (or a = 1) a tiny tail survives: x^1000 at 0.95 is 5.29e-23, and
// (1 - 0.01)^30000 is 1.137e-131 (mpmath, 40 digits).
TEST(IncompleteBetaTest, SmallPowerTailsAreNotLostToCancellation) {
  EXPECT_REL_NEAR(incompleteBeta(1000.0, 1.0, 0.95, 0), 5.2918227477448246e-23, 1e-13);
  EXPECT_REL_NEAR(incompleteBeta(1.0, 30000.0, 0.01, 1), 1.1372028161451445e-131, 1e-13);
  EXPECT_REL_NEAR(incompleteBeta(20000.0, 1.0, 0.999, 0), 2.0406311867621371e-09, 1e-13);
}

// A first shape past 1e150 overflows the series' shared pair denominator (the
// terms then go one at a time), and x^a underflows: 0, not NaN.
TEST(IncompleteBetaTest, HugeFirstShapeKeepsTheSeriesFinite) {
  for (double a : {1e155, 1e200}) {
    EXPECT_EQ(betaPowerSeries(a, 2.0, 0.3, 0.7), 0.0) << a;
    EXPECT_EQ(incompleteBeta(a, 2.0, 0.3, 0), 0.0) << a;
    EXPECT_EQ(incompleteBeta(a, 2.0, 0.3, 1), 1.0) << a;
  }
}

// NaN arguments give NaN and end, with no undefined conversion on the way.
TEST(IncompleteBetaTest, NotANumberPropagates) {
  const double nan = std::nan("");
  EXPECT_TRUE(std::isnan(incompleteBeta(3.0, 5.0, nan, 0)));
  EXPECT_TRUE(std::isnan(incompleteBeta(nan, 5.0, 0.3, 0)));
  EXPECT_TRUE(std::isnan(betaUpwardSum(2.0, 5.0, nan, nan, 10)));
}

TEST(IncompleteBetaTest, DensityEdgesAndSymmetry) {
  EXPECT_EQ(betaDensity(0.5, 0.5, 0.0), 0.0);
  EXPECT_EQ(betaDensity(2.0, 3.0, 1.0), 0.0);
  EXPECT_REL_NEAR(betaDensity(2.0, 3.0, 0.25), 12.0 * 0.25 * 0.75 * 0.75, 1e-15);
  EXPECT_REL_NEAR(betaDensity(0.5, 2.0, 0.3), std::pow(0.3, -0.5) * 0.7 / (4.0 / 3.0), 1e-15);
  EXPECT_REL_NEAR(betaDensity(7.0, 3.0, 0.4), betaDensity(3.0, 7.0, 0.6), 1e-15);
}

TEST(IncompleteBetaTest, InverseMatchesGoldenValues) {
  // Roots close to 1 are found through a reflected problem, so the absolute
  // error is about one unit of 1: the bound is 1e-13 relative plus 2.3e-16.
  for (const auto& g : golden::kBetaInverse) {
    const double x = betaIncInv(g.a, g.b, g.p);
    EXPECT_LE(std::fabs(x - g.x), 1e-13 * g.x + 2.3e-16) << g.a << ", " << g.b << ", " << g.p;
  }
}

TEST(IncompleteBetaTest, InverseEndsReflectionAndUpperForm) {
  EXPECT_EQ(betaIncInv(2.0, 3.0, 0.0, -1.0, 0), 0.0);
  EXPECT_EQ(betaIncInv(2.0, 3.0, 1.0, -1.0, 0), 1.0);
  EXPECT_EQ(betaIncInv(2.0, 3.0, 0.0, -1.0, 1), 1.0);
  EXPECT_EQ(betaIncInv(2.0, 3.0, 1.0, -1.0, 1), 0.0);
  // p = 0.7 is solved as I_(1-x)(3, 2) = 0.3.
  const double x = betaIncInv(2.0, 3.0, 0.7);
  EXPECT_REL_NEAR(incompleteBeta(2.0, 3.0, x, 0), 0.7, 1e-14);
  EXPECT_REL_NEAR(1.0 - betaIncInv(3.0, 2.0, 0.3), x, 1e-14);
  // The upper form returns 1 - x, accurate where x is close to 1.
  EXPECT_REL_NEAR(betaIncInv(0.5, 3.0, 0.9999999, -1.0, 1), 1.0 - betaIncInv(0.5, 3.0, 0.9999999),
                  1e-9);
  EXPECT_REL_NEAR(incompleteBeta(3.0, 0.5, betaIncInv(0.5, 3.0, 0.9999999, -1.0, 1), 0),
                  1.0 - 0.9999999, 1e-12);
}

TEST(IncompleteBetaTest, InverseStartsAreRepairedAndTheIterationEnds) {
  const double reference = betaIncInv(2.0, 5.0, 0.2);
  for (double start : {std::nan(""), -3.0, 0.0, 1.0, 7.0, 0.9})
    EXPECT_REL_NEAR(betaIncInv(2.0, 5.0, 0.2, start, 0), reference, 1e-13) << start;
  const double y = betaIncInv(2.0, 5.0, std::nan(""));
  EXPECT_TRUE(std::isnan(y) || (y >= 0.0 && y <= 1.0));
}

}  // namespace
}  // namespace kelvo
