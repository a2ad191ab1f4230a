#include "kelvomod/numeric/special/GammaFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/numeric/special/Elementary.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/special/SpecialFunctionGolden.h"

namespace kelvo {
namespace {

TEST(GammaFunctionsTest, LogGammaMatchesGoldenValues) {
  for (const auto& g : golden::kLogGamma) EXPECT_REL_NEAR(logGamma(g.x), g.value, 1e-14) << g.x;
}

TEST(GammaFunctionsTest, LogGammaEdgeValues) {
  EXPECT_EQ(logGamma(1.0), 0.0);
  EXPECT_EQ(logGamma(2.0), 0.0);
  EXPECT_EQ(logGamma(0.0), kDoubleMax);
  EXPECT_EQ(logGamma(1e-300), -std::log(1e-300));
  EXPECT_TRUE(std::isnan(logGamma(-1.5)));
  EXPECT_TRUE(std::isnan(logGamma(std::nan(""))));
}

// Reference: mpmath loggamma(x+1) - (x+1/2) ln x + x - ln sqrt(2 pi) at 50 digits.
TEST(GammaFunctionsTest, StirlingErrorFromTableRecurrenceAndSeries) {
  EXPECT_EQ(stirlingError(3.0), 0.02767792568499834);
  EXPECT_EQ(stirlingError(0.0), 0.0);
  EXPECT_EQ(stirlingError(-1.0), kDoubleMax);
  struct Case {
    double x, expected, tolerance;
  } cases[] = {
      {0.5, 0.15342640972002734529, 1e-14},    // six recurrence steps
      {5.5, 0.015134973221917378, 1e-14},      // one step, then the series at 6.5
      {7.0, 0.011896709945891770, 1e-14},      // the series alone
      {20.0, 0.0041663196919969225, 1e-15},
      {1e5, 8.3333333333055556e-07, 1e-15},
  };
  for (const auto& c : cases) EXPECT_REL_NEAR(stirlingError(c.x), c.expected, c.tolerance) << c.x;
  EXPECT_REL_NEAR(stirlingError(5.5), stirlingError(6.5) + stirlingStep(5.5), 1e-15);
}

// References from mpmath at 50 digits.
TEST(GammaFunctionsTest, BetaPoissonAndReciprocalGammaTerms) {
  EXPECT_EQ(logBeta(1.0, 7.5), -std::log(7.5));
  EXPECT_EQ(logBeta(3.25, 1.0), -std::log(3.25));
  struct Case {
    double a, b, expected;
  } betas[] = {
      {0.5, 0.5, 1.1447298858494002},       // ln pi
      {3.0, 20.0, -8.438149984075784534},   // mixed form, p <= 8 < q
      {12.0, 30.0, -25.274864968419808384}, // both above 8
      {2.5, 6.0, -4.4770926440460325579},   // both at most 8
  };
  for (const auto& c : betas)
    EXPECT_REL_NEAR(logBeta(c.a, c.b), c.expected, 1e-14) << c.a << "," << c.b;
  EXPECT_REL_NEAR(betaFunction(2.0, 3.0), 1.0 / 12.0, 1e-15);

  EXPECT_EQ(poissonTermRaw(0.0, 0.0), 1.0);
  EXPECT_EQ(poissonTermRaw(2.0, 0.0), 0.0);
  // 5^5 e^-5 / 5! (saddle-point form) and 0.5^0.7 e^-0.5 / Gamma(1.7) (logarithmic form).
  EXPECT_REL_NEAR(poissonTermRaw(5.0, 5.0), 0.17546736976785070564, 1e-15);
  EXPECT_REL_NEAR(poissonTermRaw(0.7, 0.5), 0.41090413947177743703, 1e-15);

  // GAM1 of Algorithm 708 is accurate to about 2e-15.
  struct Gam1 {
    double a, expected;
  } gam1[] = {{0.1, 0.05113700611177780993}, {0.5, 0.1283791670955125739},
              {0.9, 0.039754134347636406421}};
  for (const auto& c : gam1)
    EXPECT_REL_NEAR(reciprocalGammaMinusOne(c.a), c.expected, 3e-15) << c.a;
  EXPECT_EQ(reciprocalGammaMinusOne(1.0), 0.0);
}

}  // namespace
}  // namespace kelvo
