#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "tests/kelvomod/numeric/statistics/StatisticsGolden.h"

namespace kelvo {
namespace {

TEST(TrialOrderStatistics, PercentileInterpolatesAtNMinusOneTimesP) {
  const double v[] = {4.0, 1.0, 3.0, 2.0};
  EXPECT_EQ(trialPercentile(nullptr, 4, v, 0.5, true), 2.5);
  EXPECT_EQ(trialPercentile(nullptr, 4, v, 0.0, true), 1.0);
  EXPECT_EQ(trialPercentile(nullptr, 4, v, 1.0, true), 4.0);
  EXPECT_DOUBLE_EQ(trialPercentile(nullptr, 4, v, 0.1, true), 1.3);
  for (double bad : {-0.1, 1.1, kNaN})
    EXPECT_TRUE(std::isnan(trialPercentile(nullptr, 4, v, bad, true)));
  EXPECT_EQ(trialPercentileDescending(nullptr, 4, v, 0.2, true),
            trialPercentile(nullptr, 4, v, 0.8, true));
  EXPECT_TRUE(std::isnan(trialPercentileDescending(nullptr, 4, v, 1.5, true)));
  // The caller's array keeps its order.
  EXPECT_EQ(v[0], 4.0);
  EXPECT_EQ(v[3], 2.0);
}

TEST(TrialOrderStatistics, PercentilesAndMedianAgreeWithR) {
  const int n = test::kGoldenCount;
  for (const auto& g : test::kGoldenPercentiles)
    EXPECT_NEAR(trialPercentile(nullptr, n, test::kGoldenX, g.p, true), g.value, 1e-13) << g.p;
  EXPECT_NEAR(trialMedian(nullptr, n, test::kGoldenX, true), test::kGoldenMedian, 1e-14);
}

// Many levels at once give what trialPercentile gives for each: over the
// R golden values, over values with ties, with a NaN among the values
// (each level then selected alone), at levels outside [0, 1] and over no
// values.
TEST(TrialOrderStatistics, PercentilesAtManyLevelsMatchOneLevelAtATime) {
  std::vector<double> levels = {0.0, 1.0, -0.5, 1.5, kNaN};
  for (int i = 1; i <= 99; ++i) levels.push_back(i / 100.0);
  const auto count = static_cast<std::int32_t>(levels.size());
  std::vector<double> ties;
  for (int i = 0; i < 257; ++i) ties.push_back(std::floor(10 * std::sin(i)));
  std::vector<double> withNaN = ties;
  withNaN[17] = kNaN;
  const struct {
    const char* name;
    std::int32_t n;
    const double* values;
  } cases[] = {{"golden", test::kGoldenCount, test::kGoldenX},
               {"ties", 257, ties.data()},
               {"NaN", 257, withNaN.data()},
               {"one value", 1, ties.data()}};
  for (const auto& c : cases) {
    std::vector<double> out(levels.size());
    EXPECT_TRUE(trialPercentiles(nullptr, c.n, c.values, count, levels.data(), out.data(), true));
    for (std::int32_t i = 0; i < count; ++i) {
      const double one = trialPercentile(nullptr, c.n, c.values, levels[i], true);
      if (std::isnan(one))
        EXPECT_TRUE(std::isnan(out[i])) << c.name << " level " << levels[i];
      else
        EXPECT_EQ(out[i], one) << c.name << " level " << levels[i];
    }
  }
  std::vector<double> out(levels.size());
  EXPECT_FALSE(trialPercentiles(nullptr, 0, ties.data(), count, levels.data(), out.data(), true));
  EXPECT_TRUE(std::isnan(out[0]));
}

// Over many values the levels are found from the values' buckets without a
// copy; they still give what trialPercentile gives for each level, whatever
// the spread: a skewed sample, few distinct values, nearly all values in one
// bucket beside a far outlier, and (taken on a copy instead) values with an
// infinity, all equal, or too wide a range for the buckets. The values keep
// their order.
TEST(TrialOrderStatistics, PercentilesOverManyValuesMatchOneLevelAtATime) {
  std::vector<double> levels = {0.0, 1.0, 0.5, 0.999999, 1e-6};
  for (int i = 1; i <= 99; ++i) levels.push_back(i / 100.0);
  const auto count = static_cast<std::int32_t>(levels.size());
  const int n = 100001;
  std::vector<double> skewed(n), few(n), outlier(n), infinite(n), equal(n, 2.5), wide(n);
  for (int i = 0; i < n; ++i) {
    skewed[i] = std::exp(3 * std::sin(i * 0.7) + std::cos(i * 1.3));
    few[i] = std::floor(4 * std::sin(i));
    outlier[i] = 1.0 + 1e-9 * std::sin(i);
    infinite[i] = std::sin(i);
    wide[i] = 1e308 * std::sin(i);
  }
  outlier[n / 3] = 1e12;
  infinite[5] = kInf;
  const struct {
    const char* name;
    const std::vector<double>& values;
  } cases[] = {{"skewed", skewed},     {"few", few},     {"outlier", outlier},
               {"infinite", infinite}, {"equal", equal}, {"wide", wide}};
  for (const auto& c : cases) {
    const std::vector<double> before = c.values;
    std::vector<double> out(levels.size());
    EXPECT_TRUE(
        trialPercentiles(nullptr, n, c.values.data(), count, levels.data(), out.data(), true));
    for (std::int32_t i = 0; i < count; ++i)
      EXPECT_EQ(out[i], trialPercentile(nullptr, n, c.values.data(), levels[i], true))
          << c.name << " level " << levels[i];
    EXPECT_EQ(c.values, before) << c.name;
  }
}

TEST(TrialOrderStatistics, MedianOfOddAndEvenCounts) {
  const double odd[] = {0.0, 3.0, 1.0, 2.0};
  const double even[] = {4.0, 1.0, 3.0, 2.0};
  const double two[] = {5.0, -1.0};
  EXPECT_EQ(trialMedian(nullptr, 3, odd, false), 2.0);
  EXPECT_EQ(trialMedian(nullptr, 4, even, true), 2.5);
  EXPECT_EQ(trialMedian(nullptr, 2, two, true), 2.0);
  EXPECT_EQ(trialMedian(nullptr, 1, two, true), 5.0);
  EXPECT_TRUE(std::isnan(trialMedian(nullptr, 0, two, true)));
  EXPECT_TRUE(std::isnan(trialMedian(nullptr, 3, nullptr, true)));
}

TEST(TrialOrderStatistics, ModeTakesTheLongestRunElseTheHalfSampleMode) {
  const double tie[] = {3.0, 3.0, 1.0, 2.0, 2.0};
  EXPECT_EQ(trialMode(nullptr, 5, tie, true), 2.0);
  const double distinct[] = {8.0, 1.0, 4.0, 2.0};
  EXPECT_EQ(trialMode(nullptr, 4, distinct, true), 1.5);
  const double single[] = {0.0, 7.0};
  EXPECT_EQ(trialMode(nullptr, 1, single, false), 7.0);
  const double noFinite[] = {kNaN, kInf};
  EXPECT_TRUE(std::isnan(trialMode(nullptr, 2, noFinite, true)));
  // NaN values are runs of their own and never win.
  const double withNan[] = {kNaN, kNaN, 5.0, 5.0, 1.0};
  EXPECT_EQ(trialMode(nullptr, 5, withNan, true), 5.0);
}

TEST(TrialOrderStatistics, HalfSampleModeNarrowsToTheDensestHalf) {
  struct Case {
    std::vector<double> values;
    double mode;
  };
  const Case cases[] = {
      {{9.0}, 9.0},
      {{1.0, 4.0}, 2.5},
      {{1.0, 2.0, 9.0}, 1.5},       // c - b > b - a
      {{1.0, 8.0, 9.0}, 8.5},       // b - a > c - b
      {{1.0, 2.0, 3.0}, 2.0},       // equal gaps
      {{8.0, 0.0, 0.25, 0.5, 4.0, 0.75, 16.0}, 0.125},  // equal widths: leftmost
      {{2.0, 2.0, 2.0, 2.0, 2.0}, 2.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(trialHalfSampleMode(static_cast<int>(c.values.size()), c.values.data()),
                     c.mode);
  EXPECT_TRUE(std::isnan(trialHalfSampleMode(0, nullptr)));
}

}  // namespace
}  // namespace kelvo
