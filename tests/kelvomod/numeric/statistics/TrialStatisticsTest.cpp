#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/runtime/NonFinite.h"

namespace kelvo {
namespace {

TEST(TrialStatistics, ReadsOneOrZeroBasedArrays) {
  const double oneBased[] = {999.0, 2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0};
  const double* zeroBased = oneBased + 1;
  for (bool zero : {false, true}) {
    const double* v = zero ? zeroBased : oneBased;
    EXPECT_DOUBLE_EQ(trialMean(nullptr, 8, v, zero), 5.0);
    EXPECT_DOUBLE_EQ(trialVariance(nullptr, 8, v, zero), 32.0 / 7.0);
    EXPECT_EQ(trialMin(nullptr, 8, v, zero), 2.0);
    EXPECT_EQ(trialMax(nullptr, 8, v, zero), 9.0);
  }
}

TEST(TrialStatistics, TooFewValuesOrNoArrayGiveNan) {
  const double one[] = {0.0, 3.0};
  EXPECT_EQ(trialMean(nullptr, 1, one, false), 3.0);
  EXPECT_TRUE(std::isnan(trialVariance(nullptr, 1, one, false)));
  EXPECT_TRUE(std::isnan(trialMean(nullptr, 0, one, false)));
  EXPECT_TRUE(std::isnan(trialMin(nullptr, 3, nullptr, false)));
  EXPECT_TRUE(std::isnan(trialMax(nullptr, -1, one, false)));
}

TEST(TrialStatistics, NanValuesNeverWinAnExtreme) {
  const double values[] = {kNaN, 1.0, kNaN, -2.0};
  EXPECT_EQ(trialMin(nullptr, 4, values, true), -2.0);
  EXPECT_EQ(trialMax(nullptr, 4, values, true), 1.0);
  EXPECT_TRUE(std::isnan(trialMean(nullptr, 4, values, true)));
}

}  // namespace
}  // namespace kelvo
