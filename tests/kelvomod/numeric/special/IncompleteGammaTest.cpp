#include "kelvomod/numeric/special/IncompleteGamma.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/special/SpecialFunctionGolden.h"

namespace kelvo {
namespace {

TEST(IncompleteGammaTest, BothTailsMatchGoldenValues) {
  for (const auto& g : golden::kIncompleteGamma) {
    EXPECT_REL_NEAR(incompleteGamma(g.a, g.x, 0), g.p, 1e-13) << g.a << ", " << g.x;
    EXPECT_REL_NEAR(incompleteGamma(g.a, g.x, 1), g.q, 1e-13) << g.a << ", " << g.x;
  }
}

// Tails below 1e-30: x^a e^-x is then the exponential of a large logarithm, and
// the relative sensitivity of the value to a and x reaches the hundreds, so
// 1e-13 is not attainable from rounded arguments; 3e-13 is reached.
TEST(IncompleteGammaTest, DeepTailsMatchGoldenValues) {
  for (const auto& g : golden::kIncompleteGammaDeepTail) {
    EXPECT_REL_NEAR(incompleteGamma(g.a, g.x, 0), g.p, 3e-13) << g.a << ", " << g.x;
    EXPECT_REL_NEAR(incompleteGamma(g.a, g.x, 1), g.q, 3e-13) << g.a << ", " << g.x;
    EXPECT_REL_NEAR(gammaQ(g.a, g.x), g.q, 3e-13) << g.a << ", " << g.x;
  }
}

TEST(IncompleteGammaTest, EndCasesAndClosedForms) {
  EXPECT_EQ(incompleteGamma(0.0, 3.0, 0), 1.0);
  EXPECT_EQ(incompleteGamma(0.0, 3.0, 1), 0.0);
  EXPECT_EQ(incompleteGamma(2.5, 0.0, 0), 0.0);
  EXPECT_EQ(incompleteGamma(2.5, 0.0, 1), 1.0);
  EXPECT_EQ(incompleteGamma(1.0, 2.0, 1), std::exp(-2.0));
  EXPECT_EQ(incompleteGamma(0.5, 3.0, 0), erfRational(std::sqrt(3.0)));
  EXPECT_REL_NEAR(incompleteGamma(3.0, 5.0, 1), std::exp(-5.0) * (1.0 + 5.0 + 12.5), 1e-15);
  EXPECT_EQ(gammaQ(0.0, 1.0), 0.0);
  EXPECT_EQ(gammaQ(4.0, 0.0), 1.0);
}

// Each method against the golden dispatcher result in its own region.
TEST(IncompleteGammaTest, MethodsAgreeInTheirRegions) {
  EXPECT_REL_NEAR(gammaTemme(100.0, 105.0), incompleteGamma(100.0, 105.0, 1), 1e-15);
  EXPECT_REL_NEAR(gammaTemme(100.0, 95.0), incompleteGamma(100.0, 95.0, 0), 1e-15);
  EXPECT_REL_NEAR(gammaQHalfInteger(2.5, 5.0), gammaQContinuedFraction(2.5, 5.0), 1e-14);
  EXPECT_REL_NEAR(gammaQInteger(7.0, 12.0), gammaQContinuedFraction(7.0, 12.0), 1e-14);
  EXPECT_REL_NEAR(gammaPContinuedFraction(25.0, 1.0), gammaPSeries(25.0, 1.0), 1e-14);
  EXPECT_REL_NEAR(gammaQSmallA(0.3, 0.4), 1.0 - gammaPSeries(0.3, 0.4), 1e-14);
  EXPECT_REL_NEAR(gammaQAsymptotic(30.0, 90.0), gammaQContinuedFraction(30.0, 90.0), 1e-14);
}

TEST(IncompleteGammaTest, InversesMatchGoldenValues) {
  for (const auto& g : golden::kGammaInverse)
    EXPECT_REL_NEAR(gammaInv(g.a, g.p, -1.0, 0), g.x, 1e-13) << g.a << ", " << g.p;
  for (const auto& g : golden::kGammaInverseUpper)
    EXPECT_REL_NEAR(gammaInvUpper(g.a, g.p), g.x, 1e-13) << g.a << ", " << g.p;
}

TEST(IncompleteGammaTest, InverseSpecialShapesAndStarts) {
  EXPECT_EQ(gammaInvUpper(1.0, 0.3), -std::log(0.3));
  EXPECT_EQ(gammaInvUpper(0.5, 0.2), erfcInv(0.2) * erfcInv(0.2));
  EXPECT_REL_NEAR(gammaInv(1.0, 0.3, -1.0, 0), -std::log1p(-0.3), 1e-15);
  // p > 0.9999 is solved on the other tail: Q(2, x) = 1e-5.
  const double x = gammaInv(2.0, 0.99999, -1.0, 0);
  EXPECT_REL_NEAR(incompleteGamma(2.0, x, 1), 1.0 - 0.99999, 1e-12);
  // A given start is used and still converges.
  EXPECT_REL_NEAR(gammaInv(4.0, 0.3, 10.0, 0), gammaInv(4.0, 0.3, -1.0, 0), 1e-14);
  // a > 150 takes the cube form; at p = 1/2 with d = 1/1800: 200 (1 - d)^3.
  EXPECT_REL_NEAR(gammaInvInitial(200.0, 0.5, -1.0), 200.0 * std::pow(1.0 - 1.0 / 1800.0, 3), 1e-15);
}

// The finite sums read fixed tables: shapes beyond them give NaN, not a read past the end.
TEST(IncompleteGammaTest, FiniteSumsStayInsideTheirTables) {
  EXPECT_TRUE(std::isnan(gammaQInteger(50.0, 3.0)));
  EXPECT_TRUE(std::isnan(gammaQHalfInteger(40.5, 3.0)));
  EXPECT_TRUE(std::isnan(gammaQHalfInteger(std::nan(""), 3.0)));
  EXPECT_REL_NEAR(gammaQInteger(22.0, 30.0), gammaQContinuedFraction(22.0, 30.0), 1e-13);
}

// Out-of-domain input is the callers' to reject; here it must only end.
TEST(IncompleteGammaTest, InverseEndsOnBadInput) {
  EXPECT_TRUE(std::isnan(gammaInv(3.0, std::nan(""), -1.0, 0)));
  gammaInv(-2.0, 0.5, -1.0, 0);
  gammaInv(3.0, 0.5, std::nan(""), 1);
}

}  // namespace
}  // namespace kelvo
