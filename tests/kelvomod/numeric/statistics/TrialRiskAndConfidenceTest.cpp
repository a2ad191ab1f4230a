/*
 * Checks downside-risk measures and confidence intervals over small samples whose results can be
 * worked out by hand. The calls pass a null context, a count, the sample and the measure's own
 * arguments, and a closing true marks the sample as zero-based. The interval tests share the
 * sample 1..100, whose closed-form variance gives the expected half-widths without calling the
 * code under test. Out-of-range levels and samples that are too small are expected to come back as
 * NaN, while convergence answers false instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <numeric>
#include <vector>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialConfidence.h"
#include "kelvomod/numeric/statistics/TrialRiskMeasures.h"

namespace kelvo {
namespace {

// qnorm(0.975) and qnorm(0.95) from R.
constexpr double kZ95 = 1.9599639845400536;
constexpr double kZ90 = 1.6448536269514715;

// The sample variance of 1..n is n(n + 1) / 12, so this sample has mean 50.5 and variance 841.67.
std::vector<double> oneToHundred() {
  std::vector<double> v(100);
  std::iota(v.begin(), v.end(), 1.0);
  return v;
}

// The share is the count of values at or below the target over n. Target 2.5 lies between two
// values and still gives 2 / 4, the same as target 2.
TEST(TrialRiskMeasures, TargetSharesCountWithoutInterpolation) {
  const double v[] = {1.0, 2.0, 3.0, 4.0};
  struct Case {
    double target, share;
  };
  for (Case c : {Case{2.0, 0.5}, Case{2.5, 0.5}, Case{0.0, 0.0}, Case{9.0, 1.0}}) {
    EXPECT_EQ(trialTargetProbability(nullptr, 4, v, c.target, true), c.share) << c.target;
    EXPECT_EQ(trialTargetExceedance(nullptr, 4, v, c.target, true), 1.0 - c.share) << c.target;
  }
  // A NaN value is not counted as below the target but stays in the divisor, so the share is 1 / 2
  // even for a target of 100.
  const double withNan[] = {1.0, kNaN};
  EXPECT_EQ(trialTargetProbability(nullptr, 2, withNan, 100.0, true), 0.5);
  EXPECT_TRUE(std::isnan(trialTargetProbability(nullptr, 0, v, 1.0, true)));
}

// The 0.95 percentile lies at position 1 + 2 * 0.95 = 2.9, hence 0 + 0.9 * 10 = 9. A NaN level
// stands for 0.95.
TEST(TrialRiskMeasures, ValueAtRiskAndItsConditionalMean) {
  const double v[] = {-10.0, 0.0, 10.0};
  EXPECT_DOUBLE_EQ(trialValueAtRisk(nullptr, 3, v, 0.95, true), 9.0);
  EXPECT_DOUBLE_EQ(trialValueAtRisk(nullptr, 3, v, kNaN, true), 9.0);
  // The conditional mean takes the lower tail, cut at the percentile of 1 - level. For 0.95 the
  // cut is -9 and only -10 is left; for 0.5 it is 0, giving (-10 + 0) / 2 = -5.
  EXPECT_EQ(trialCondValueAtRisk(nullptr, 3, v, 0.95, true), -10.0);
  EXPECT_EQ(trialCondValueAtRisk(nullptr, 3, v, 0.5, true), -5.0);
  EXPECT_TRUE(std::isnan(trialValueAtRisk(nullptr, 3, v, 1.5, true)));
  EXPECT_TRUE(std::isnan(trialCondValueAtRisk(nullptr, 3, v, -0.5, true)));
}

TEST(TrialRiskMeasures, PartialMomentsAndSemiVariance) {
  const double v[] = {1.0, 2.0, 3.0, 6.0};
  // Below target 3: 2 and 1.
  EXPECT_DOUBLE_EQ(trialLowerPartialMoment(nullptr, 4, v, 2.0, 3.0, true), 5.0 / 4.0);
  EXPECT_DOUBLE_EQ(trialLowerPartialDeviation(nullptr, 4, v, 2.0, 3.0, true), std::sqrt(5.0 / 4.0));
  // A NaN target falls back to the sample mean, here 12 / 4 = 3, and order 1 sums the shortfalls 2
  // + 1. Order 0 is rejected with NaN.
  EXPECT_DOUBLE_EQ(trialLowerPartialMoment(nullptr, 4, v, 1.0, kNaN, true), 3.0 / 4.0);  // mean 3
  EXPECT_TRUE(std::isnan(trialLowerPartialMoment(nullptr, 4, v, 0.0, 3.0, true)));
  // The flag picks the side of the mean, and both sides divide by the full n: (4 + 1) / 4 below
  // and 9 / 4 above.
  EXPECT_DOUBLE_EQ(trialSemiVariance(nullptr, 4, v, true, true), 1.25);
  EXPECT_DOUBLE_EQ(trialSemiVariance(nullptr, 4, v, false, true), 2.25);
  EXPECT_TRUE(std::isnan(trialSemiVariance(nullptr, 1, v, true, true)));
}

// With mixed signs the gains and losses are spread over all n: 4 / 3 and -1 / 3. The ratios divide
// by the sum of magnitudes 4 + 1, and the margin is (4 - 1) / 5.
TEST(TrialRiskMeasures, GainsAndLosses) {
  const double mixed[] = {-1.0, 1.0, 3.0};
  EXPECT_DOUBLE_EQ(trialExpectedGain(nullptr, 3, mixed, true), 4.0 / 3.0);
  EXPECT_DOUBLE_EQ(trialExpectedLoss(nullptr, 3, mixed, true), -1.0 / 3.0);
  EXPECT_DOUBLE_EQ(trialGainRatio(nullptr, 3, mixed, true), 0.8);
  EXPECT_DOUBLE_EQ(trialLossRatio(nullptr, 3, mixed, true), 0.2);
  EXPECT_DOUBLE_EQ(trialValueMargin(nullptr, 3, mixed, true), 0.6);
  const double gains[] = {0.0, 2.0, 4.0};  // zero counts as a loss, but min >= 0
  // Without a negative value the gain is the mean of the positive values alone, 6 / 2 = 3 and not
  // 6 / 3.
  EXPECT_DOUBLE_EQ(trialExpectedGain(nullptr, 3, gains, true), 3.0);
  EXPECT_EQ(trialExpectedLoss(nullptr, 3, gains, true), 0.0);
  const double losses[] = {-2.0, 0.0};
  EXPECT_EQ(trialExpectedGain(nullptr, 2, losses, true), 0.0);
  EXPECT_DOUBLE_EQ(trialExpectedLoss(nullptr, 2, losses, true), -1.0);
}

TEST(TrialConfidence, MeanAndStdevHalfWidthsUseTheNormalQuantile) {
  const auto v = oneToHundred();
  const double s2 = 100.0 * 101.0 / 12.0;
  EXPECT_NEAR(trialMeanCI(nullptr, 100, v.data(), 0.95, true), kZ95 * std::sqrt(s2 / 100), 1e-12);
  EXPECT_NEAR(trialMeanCI(nullptr, 100, v.data(), kNaN, true), kZ95 * std::sqrt(s2 / 100), 1e-12);
  EXPECT_NEAR(trialMeanCIBound(nullptr, 100, v.data(), 0.9, true, true),
              50.5 - kZ90 * std::sqrt(s2 / 100), 1e-12);
  EXPECT_NEAR(trialMeanCIBound(nullptr, 100, v.data(), 0.9, false, true),
              50.5 + kZ90 * std::sqrt(s2 / 100), 1e-12);
  // Uniform 1..100: plain kurtosis sum d^4 / (n s^4).
  double d4 = 0.0;
  for (double x : v) d4 += std::pow(x - 50.5, 4);
  const double k = d4 / (100 * s2 * s2);
  EXPECT_NEAR(trialStdevCI(nullptr, 100, v.data(), 0.95, true),
              kZ95 * std::sqrt(s2 * (k + 2) / (4 * 99)), 1e-12);
  // Levels must lie strictly between 0 and 1. The half-width reads NaN as 0.95, but the bound has
  // no such default and returns NaN.
  for (double bad : {0.0, 1.0, -3.0})
    EXPECT_TRUE(std::isnan(trialMeanCI(nullptr, 100, v.data(), bad, true))) << bad;
  EXPECT_TRUE(std::isnan(trialMeanCIBound(nullptr, 100, v.data(), kNaN, true, true)));
  EXPECT_TRUE(std::isnan(trialMeanCI(nullptr, 1, v.data(), 0.95, true)));
}

TEST(TrialConfidence, PercentileIntervalReadsRanksInsideTheSample) {
  // Descending input makes the test fail if ranks are read without ordering the values first. Half
  // the distance between ranks 60 and 41 is (60 - 41) / 2 = 9.5.
  auto v = oneToHundred();
  std::reverse(v.begin(), v.end());
  // e = 50, g = 1.96 * 5: ranks ceil(59.8) = 60 and ceil(40.2) = 41.
  EXPECT_DOUBLE_EQ(trialPercentileCI(nullptr, 100, v.data(), 0.95, 0.5, true), 9.5);
  // Ranks outside 1..n give NaN instead of a read outside the index.
  EXPECT_TRUE(std::isnan(trialPercentileCI(nullptr, 100, v.data(), 0.95, 0.001, true)));
  // Here e = 99.9 and g is about 0.62, so the upper rank is 101, one past the sample.
  EXPECT_TRUE(std::isnan(trialPercentileCI(nullptr, 100, v.data(), 0.95, 0.999, true)));
  const double three[] = {1.0, 2.0, 3.0};
  EXPECT_TRUE(std::isnan(trialPercentileCI(nullptr, 3, three, 0.99, 0.5, true)));
  EXPECT_TRUE(std::isnan(trialPercentileCI(nullptr, 100, v.data(), 0.95, 1.0, true)));
}

TEST(TrialConfidence, TargetIntervalAndTrialsNeeded) {
  const auto v = oneToHundred();
  // P(50) = 0.5, w = 9.5: P(50) - P(40.5) = 0.1, P(59.5) - P(50) = 0.09.
  EXPECT_DOUBLE_EQ(trialTargetCI(nullptr, 100, v.data(), 0.95, 50.0, true), 0.1);
  // No interval at P = 0 or 1, or without a valid confidence: the share.
  EXPECT_EQ(trialTargetCI(nullptr, 100, v.data(), 0.95, 1000.0, true), 1.0);
  EXPECT_EQ(trialTargetCI(nullptr, 100, v.data(), 2.0, 50.0, true), 0.5);
  const double s2 = 100.0 * 101.0 / 12.0;
  // The count is z^2 s^2 / d^2 cut to a whole number: with d = 2 about 808.3 becomes 808. A d of
  // zero would divide by zero and gives NaN.
  EXPECT_EQ(trialCITrials(nullptr, 100, v.data(), 0.95, 2.0, true),
            std::trunc(kZ95 * kZ95 / 4 * s2));
  EXPECT_TRUE(std::isnan(trialCITrials(nullptr, 100, v.data(), 0.95, 0.0, true)));
}

TEST(TrialConfidence, ConvergenceComparesTheMeanWithoutTheLastTen) {
  std::vector<double> v(12, 1.0);
  v[11] = 13.0;  // mean 2; the first two average 1
  EXPECT_TRUE(trialConverged(nullptr, 12, v.data(), 1.01, 1, true));
  EXPECT_FALSE(trialConverged(nullptr, 12, v.data(), 0.99, 1, true));
  EXPECT_TRUE(trialConverged(nullptr, 12, v.data(), 0.51, 0, true));  // |(1 - 2) / 2|
  EXPECT_FALSE(trialConverged(nullptr, 12, v.data(), 0.49, 0, true));
  // Eleven trials are too few, so even a huge tolerance does not report convergence.
  EXPECT_FALSE(trialConverged(nullptr, 11, v.data(), 1e9, 1, true));
  EXPECT_FALSE(trialConverged(nullptr, 12, v.data(), kNaN, 1, true));
}

}  // namespace
}  // namespace kelvo
