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

// Shapes that are neither whole nor half, just above and past x = a + 1,
// where the upper tail switches from the complement of the series to the
// continued fraction. mpmath.gammainc at 50 digits from the double inputs.
TEST(IncompleteGammaTest, BothSidesOfTheSeriesAndFractionSwitch) {
  constexpr golden::GammaPoint kPoints[] = {
      {1.3, 1.31, 0.6195462771932357, 0.38045372280676426},
      {1.3, 1.8, 0.7518709812195767, 0.2481290187804233},
      {1.3, 2.29, 0.8399946584898498, 0.16000534151015022},
      {1.3, 2.3, 0.8414351475294489, 0.15856485247055108},
      {1.3, 4.3, 0.9751461516153112, 0.02485384838468881},
      {2.7, 2.71, 0.5833045629662035, 0.4166954370337966},
      {2.7, 3.2, 0.6875112890024186, 0.3124887109975814},
      {2.7, 3.6900000000000004, 0.770481247450756, 0.229518752549244},
      {2.7, 3.7, 0.7719650857523843, 0.22803491424761568},
      {2.7, 5.7, 0.9443345280967628, 0.05566547190323719},
      {6.35, 6.359999999999999, 0.5543627284768069, 0.4456372715231931},
      {6.35, 6.85, 0.6275411756043937, 0.37245882439560635},
      {6.35, 7.34, 0.693311733976398, 0.30668826602360205},
      {6.35, 7.35, 0.6945704336633208, 0.30542956633667917},
      {6.35, 9.35, 0.879079675825036, 0.120920324174964},
      {13.8, 13.81, 0.536876337817735, 0.4631236621822649},
      {13.8, 14.3, 0.5880840171324068, 0.4119159828675932},
      {13.8, 14.790000000000001, 0.6367334880146717, 0.36326651198532833},
      {13.8, 14.8, 0.6376956421503801, 0.3623043578496199},
      {13.8, 16.8, 0.8006311671165989, 0.1993688328834011},
  };
  for (const auto& g : kPoints) {
    EXPECT_REL_NEAR(incompleteGamma(g.a, g.x, 0), g.p, 1e-14) << g.a << ", " << g.x;
    EXPECT_REL_NEAR(incompleteGamma(g.a, g.x, 1), g.q, 1e-14) << g.a << ", " << g.x;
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
  EXPECT_REL_NEAR(gammaInvInitial(200.0, 0.5, -1.0), 200.0 * std::pow(1.0 - 1.0 / 1800.0, 3),
                  1e-15);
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
