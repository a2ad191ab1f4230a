/*
 * Checks the basic trial statistics (sums, moments, spread and extremes) against hand-worked
 * numbers and reference values. The functions take a flag saying whether the sample starts at
 * index 0 or 1. The later tests pin down the edges: too few values, a missing array, NaN entries
 * and a spread or mean of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "tests/kelvomod/numeric/statistics/StatisticsGolden.h"

namespace kelvo {
namespace {

TEST(TrialStatistics, ReadsOneOrZeroBasedArrays) {
  // The 999 in entry 0 would distort the results if a one-based call read it. The squared
  // deviations add up to 32, giving 32 / 7 for the sample and 32 / 8 = 4 for the population
  // variance.
  const double oneBased[] = {999.0, 2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0};
  const double* zeroBased = oneBased + 1;
  for (bool zero : {false, true}) {
    const double* v = zero ? zeroBased : oneBased;
    EXPECT_DOUBLE_EQ(trialMean(nullptr, 8, v, zero), 5.0);
    EXPECT_DOUBLE_EQ(trialSum(nullptr, 8, v, zero), 40.0);
    EXPECT_DOUBLE_EQ(trialVariance(nullptr, 8, v, zero), 32.0 / 7.0);
    EXPECT_DOUBLE_EQ(trialPopVariance(nullptr, 8, v, zero), 4.0);
    // The standard error is built on the population variance 4, not on 32 / 7.
    EXPECT_DOUBLE_EQ(trialStdErr(nullptr, 8, v, zero), std::sqrt(4.0 / 8.0));
    EXPECT_DOUBLE_EQ(trialMeanAbsDeviation(nullptr, 8, v, zero), 1.5);
    EXPECT_DOUBLE_EQ(trialVarianceToMean(nullptr, 8, v, zero), 32.0 / 7.0 / 5.0);
    EXPECT_DOUBLE_EQ(trialCoefVariation(nullptr, 8, v, zero), std::sqrt(32.0 / 7.0) / 5.0);
    EXPECT_EQ(trialMin(nullptr, 8, v, zero), 2.0);
    EXPECT_EQ(trialMax(nullptr, 8, v, zero), 9.0);
  }
}

TEST(TrialStatistics, MomentsAgreeWithR) {
  std::vector<double> v(test::kGoldenX, test::kGoldenX + test::kGoldenCount);
  const int n = test::kGoldenCount;
  EXPECT_NEAR(trialMean(nullptr, n, v.data(), true), test::kGoldenMean, 1e-14);
  EXPECT_NEAR(trialVariance(nullptr, n, v.data(), true), test::kGoldenVariance, 1e-13);
  EXPECT_NEAR(trialStdev(nullptr, n, v.data(), true), std::sqrt(test::kGoldenVariance), 1e-13);
  EXPECT_NEAR(trialSkewness(nullptr, n, v.data(), true), test::kGoldenSkewness, 1e-12);
  EXPECT_NEAR(trialKurtosis(nullptr, n, v.data(), true), test::kGoldenKurtosis, 1e-12);
  EXPECT_NEAR(trialMeanAbsDeviation(nullptr, n, v.data(), true), test::kGoldenMeanAbsDeviation,
              1e-13);
}

TEST(TrialStatistics, TooFewValuesOrNoArrayGiveNan) {
  const double one[] = {0.0, 3.0};
  EXPECT_EQ(trialMean(nullptr, 1, one, false), 3.0);
  EXPECT_EQ(trialSum(nullptr, 1, one, false), 3.0);
  EXPECT_EQ(trialMeanAbsDeviation(nullptr, 1, one, false), 0.0);
  EXPECT_EQ(trialPopVariance(nullptr, 1, one, false), 0.0);
  // These need at least two values because they rest on the n - 1 divisor. The mean, sum, absolute
  // deviation and population variance above accept a single one.
  for (auto f : {trialVariance, trialStdev, trialSkewness, trialKurtosis, trialVarianceToMean,
                 trialCoefVariation})
    EXPECT_TRUE(std::isnan(f(nullptr, 1, one, false)));
  EXPECT_TRUE(std::isnan(trialMean(nullptr, 0, one, false)));
  EXPECT_TRUE(std::isnan(trialSum(nullptr, -2, one, false)));
  EXPECT_TRUE(std::isnan(trialMin(nullptr, 3, nullptr, false)));
  EXPECT_TRUE(std::isnan(trialMax(nullptr, -1, one, false)));
}

TEST(TrialStatistics, NanValuesNeverWinAnExtreme) {
  // A leading NaN would stick if the search started from the first value and only compared. The
  // mean, in contrast, lets NaN through.
  const double values[] = {kNaN, 1.0, kNaN, -2.0};
  EXPECT_EQ(trialMin(nullptr, 4, values, true), -2.0);
  EXPECT_EQ(trialMax(nullptr, 4, values, true), 1.0);
  EXPECT_TRUE(std::isnan(trialMean(nullptr, 4, values, true)));
}

TEST(TrialStatistics, ZeroSpreadIsPassedOnUnguarded) {
  const double flat[] = {2.0, 2.0, 2.0};
  // Equal values give 0 / 0, hence NaN. A spread of sqrt(2) over a mean of 0 gives infinity
  // instead.
  EXPECT_TRUE(std::isnan(trialSkewness(nullptr, 3, flat, true)));
  const double centred[] = {-1.0, 1.0};
  EXPECT_TRUE(std::isinf(trialCoefVariation(nullptr, 2, centred, true)));
}

}  // namespace
}  // namespace kelvo
