#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/metalog/MetalogTestAccess.h"

namespace kelvo {
namespace {

constexpr double kNoLower = -1e30;
constexpr double kNoUpper = 1e30;

// A logistic metalog a_1 + a_2 L with the given bounds.
void setLogistic(CMetalog& m, double a1, double a2, double lower = kNaN, double upper = kNaN) {
  const double a[] = {a1, a2};
  ASSERT_TRUE(m.setCoefficients(2, a, lower, upper));
}

double logisticQuantile(double a1, double p) { return a1 + std::log(p / (1 - p)); }

TEST(MetalogDraws, UntruncatedDrawIsQuantilePlusShift) {
  CMetalog m;
  setLogistic(m, 3, 1);
  EXPECT_EQ(m.draw(kNoLower, kNoUpper, 10, 0.5, false), 13);
  EXPECT_EQ(m.drawUnbounded(kNoLower, kNoUpper, 10, 0.5, false), 13);
  // u = 0 and 1 are used as they are: the unbounded quantile refuses them.
  EXPECT_TRUE(std::isnan(m.draw(kNoLower, kNoUpper, 0, 0, false)));
  EXPECT_TRUE(std::isnan(m.draw(kNoLower, kNoUpper, 0, 1, false)));
  for (double u : {-1.0, 2.0}) EXPECT_TRUE(std::isfinite(m.draw(kNoLower, kNoUpper, 0, u, false)));
}

TEST(MetalogDraws, TruncationSqueezesTheUniform) {
  CMetalog m;
  setLogistic(m, 3, 1);
  const double lo = logisticQuantile(3, 0.2);
  const double hi = logisticQuantile(3, 0.7);
  // p = 0.2 + 0.5 (0.7 - 0.2) = 0.45 within the root finder's tolerance; the
  // logistic density at 0.45 is 0.2475.
  EXPECT_NEAR(m.draw(lo, hi, 0, 0.5, false), 2.79932930453785, 1.5e-8 / 0.2475);
  EXPECT_NEAR(m.drawUnbounded(lo, hi, 0, 0.5, false), 2.79932930453785, 1.5e-8 / 0.2475);
  EXPECT_NEAR(m.draw(lo, hi, 0, 0, false), lo, 1e-7);
  EXPECT_NEAR(m.draw(lo, hi, 0, 1, false), hi, 1e-7);
  EXPECT_TRUE(std::isnan(m.draw(hi, lo, 0, 0.5, false)));
  for (int i = 0; i < 50; ++i) {
    const double x = m.draw(0.3, 0.7, 0, -1, false);
    EXPECT_GE(x, 0.3 - 1e-7);
    EXPECT_LE(x, 0.7 + 1e-7);
  }
}

TEST(MetalogDraws, ShiftedBoundsAndTheObjectsOwnBound) {
  CMetalog m;
  setLogistic(m, 0, 1, 0, kNaN);
  // min -5 on the shifted scale is 5 on the variate's: every draw is >= -5.
  for (int i = 0; i < 20; ++i) EXPECT_GE(m.draw(-5, kNoUpper, -10, -1, true), -5 - 1e-7);
  // A truncation at the object's own bound is not active: u goes straight in.
  EXPECT_EQ(m.draw(0, kNoUpper, 0, 0.5, false), m.quantile(0.5, nullptr));
  EXPECT_EQ(m.draw(-3, kNoUpper, 0, 0.25, false), m.quantile(0.25, nullptr));
}

TEST(MetalogDraws, CacheFollowsTheBounds) {
  CMetalog m;
  setLogistic(m, 0, 1);
  const double lo = logisticQuantile(0, 0.2);
  const double hi = logisticQuantile(0, 0.6);
  const double both = m.draw(lo, hi, 0, 0.5, false);
  EXPECT_NEAR(both, logisticQuantile(0, 0.4), 1e-7);
  EXPECT_NEAR(m.draw(kNoLower, hi, 0, 0.5, false), logisticQuantile(0, 0.3), 1e-7);
  EXPECT_EQ(m.draw(lo, hi, 0, 0.5, false), both);
  // New coefficients start the cache afresh: the same bounds give new
  // probabilities, F(x) = 1 / (1 + e^(1 - x)).
  setLogistic(m, 1, 1);
  const double fLo = 1 / (1 + std::exp(1 - lo));
  const double fHi = 1 / (1 + std::exp(1 - hi));
  EXPECT_NEAR(m.draw(lo, hi, 0, 0.5, false), logisticQuantile(1, (fLo + fHi) / 2), 1e-7);
}

TEST(MetalogDraws, DrawsRefuseOtherFormsAndTails) {
  CMetalog m;
  setLogistic(m, 0, 1);
  EXPECT_TRUE(std::isnan(m.drawSpt(-1, 1, 0, 0.5, false)));
  // Both truncation bounds in the far tails, where the root search fails.
  EXPECT_TRUE(std::isnan(m.draw(-1e6, 1e6, 0, 0.5, false)));
  CMetalog spt;
  CMetalogTestAccess::setSpt(spt, 0.1, 1, 2, 4, kNaN, kNaN);
  EXPECT_NEAR(spt.drawSpt(1, 4, 0, 0.5, false), spt.quantileSpt(0.5, nullptr), 1e-7);
  // The cache is keyed on the bound alone: the other form's draw needs new
  // bounds to show its refusal.
  EXPECT_TRUE(std::isnan(spt.draw(1.5, 3, 0, 0.5, false)));
  EXPECT_NEAR(spt.drawSpt(kNoLower, kNoUpper, 1, 0.9, false), 5, 1e-14);
}

TEST(MetalogDraws, SumsOfDraws) {
  // Draws all but exactly 3 and 20: a tiny logistic spread.
  CMetalog three;
  setLogistic(three, 3, 1e-9);
  EXPECT_NEAR(three.sumDraws(kNoLower, kNoUpper, 0, 0.5, 1, 5, kInf, false), -2, 1e-7);
  EXPECT_NEAR(three.sumDraws(kNoLower, kNoUpper, 0, 0.5, 3, 5, kInf, false), -6, 1e-7);
  CMetalog twenty;
  setLogistic(twenty, 20, 1e-9);
  EXPECT_EQ(twenty.sumDraws(kNoLower, kNoUpper, 0, -1, 1, 5, 4, false), 4);
  EXPECT_EQ(twenty.sumDraws(kNoLower, kNoUpper, 0, -1, 5, 5, 4, false), 20);
  EXPECT_EQ(twenty.sumDraws(kNoLower, kNoUpper, 0, -1, 0, 5, 4, false), 0);
  EXPECT_EQ(twenty.sumDraws(kNoLower, kNoUpper, 0, -1, -3, 5, 4, false), 0);
  EXPECT_TRUE(std::isnan(twenty.sumDrawsSpt(kNoLower, kNoUpper, 0, -1, 2, 0, kInf, false)));

  CMetalog spt;
  CMetalogTestAccess::setSpt(spt, 0.1, 1, 2, 4, 0.5, 6);
  const double sum = spt.sumDrawsSpt(kNoLower, kNoUpper, 0, -1, 10, 0, kInf, false);
  EXPECT_GT(sum, 5);
  EXPECT_LT(sum, 60);
}

TEST(MetalogDraws, SumTakesCountUniforms) {
  CMetalog summed;
  CMetalog drawn;
  setLogistic(summed, 0, 1);
  setLogistic(drawn, 0, 1);
  CMetalogTestAccess::seededGenerator(summed, 4711);
  CMetalogTestAccess::seededGenerator(drawn, 4711);
  // The given u of the sum is not used.
  const double sum = summed.sumDraws(kNoLower, kNoUpper, 0, 0.5, 4, 0, kInf, false);
  double expected = 0;
  for (int i = 0; i < 4; ++i) expected += drawn.draw(kNoLower, kNoUpper, 0, -1, false);
  EXPECT_DOUBLE_EQ(sum, expected);
  EXPECT_EQ(summed.draw(kNoLower, kNoUpper, 0, -1, false),
            drawn.draw(kNoLower, kNoUpper, 0, -1, false));
}

}  // namespace
}  // namespace kelvo
