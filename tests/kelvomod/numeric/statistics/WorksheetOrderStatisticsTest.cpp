/*
 * Checks the order statistics that follow worksheet conventions: exclusive percentiles, percent
 * ranks, quartiles, ranks, frequencies and modes. Samples are mostly given unsorted or with ties,
 * so that both the ordering and the tie rules show in the results. Some functions take a flag for
 * the index base; those without it read from index 1, which is why many arrays begin with an
 * unused 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/WorksheetOrderStatistics.h"
#include "tests/kelvomod/numeric/statistics/StatisticsGolden.h"

namespace kelvo {
namespace {

TEST(WorksheetOrderStatistics, ExclusivePercentileInterpolatesBetweenOrderStatistics) {
  const double four[] = {0.0, 4.0, 1.0, 3.0, 2.0};
  EXPECT_TRUE(std::isnan(trialPercentileExc(nullptr, 4, four, 0.1)));  // h = 0.5, below rank 1
  EXPECT_TRUE(std::isnan(trialPercentileExc(nullptr, 4, four, 0.9)));  // h = 4.5, beyond rank n
  EXPECT_EQ(trialPercentileExc(nullptr, 4, four, 0.2), 1.0);  // h = 1 exactly
  EXPECT_EQ(trialPercentileExc(nullptr, 4, four, 0.8), 4.0);  // h = 4 exactly
  // The position is h = p(n + 1) = 0.3 * 5 = 1.5, midway between the ordered values 1 and 2.
  EXPECT_DOUBLE_EQ(trialPercentileExc(nullptr, 4, four, 0.3), 1.5);
  // Ties are order statistics of their own: v_(2) = v_(3) = 2.
  const double ties[] = {0.0, 1.0, 2.0, 2.0, 3.0};
  EXPECT_DOUBLE_EQ(trialPercentileExc(nullptr, 4, ties, 0.5), 2.0);
  // Here h = 3.5 lies between the third value 2 and the fourth value 3.
  EXPECT_DOUBLE_EQ(trialPercentileExc(nullptr, 4, ties, 0.7), 2.5);
  for (double bad : {0.0, 1.0, kNaN})
    EXPECT_TRUE(std::isnan(trialPercentileExc(nullptr, 4, four, bad)));
}

TEST(WorksheetOrderStatistics, PercentRanksTruncateToTheirDigits) {
  const double v[] = {0.0, 1.0, 2.0, 3.0, 4.0};
  struct Case {
    double x, digits, inclusive;
  };
  // The inclusive rank is the interpolated position over n - 1, cut and not rounded: 2.25 gives
  // 1.25 / 3 = 0.4166 and, with two digits, 0.41.
  for (Case c : {Case{2.0, 3, 0.333}, Case{2.5, 3, 0.5}, Case{1.0, 3, 0.0}, Case{4.0, 3, 1.0},
                 Case{2.25, 2, 0.41}})
    EXPECT_DOUBLE_EQ(trialPercentRank(nullptr, 4, v, c.x, c.digits), c.inclusive) << c.x;
  EXPECT_TRUE(std::isnan(trialPercentRank(nullptr, 4, v, 0.5, 3)));
  EXPECT_TRUE(std::isnan(trialPercentRank(nullptr, 4, v, kNaN, 3)));
  // A sample of one value gives 1 even for an x that is not in it; the range check applies to
  // larger samples.
  EXPECT_EQ(trialPercentRank(nullptr, 1, v, 7.0, 3), 1.0);
  // A repeated greatest value ranks at its first occurrence: 2 / 3.
  const double repeatedTop[] = {0.0, 1.0, 2.0, 3.0, 3.0};
  EXPECT_DOUBLE_EQ(trialPercentRank(nullptr, 4, repeatedTop, 3.0, 3), 0.666);
  // Exclusive: rank / (n + 1), interpolated between neighbours.
  EXPECT_DOUBLE_EQ(trialPercentRankExc(nullptr, 4, v, 2.0, 3), 0.4);
  // Between two values the neighbours' ranks are averaged by distance: (2/5 + 3/5) / 2 = 0.5.
  EXPECT_DOUBLE_EQ(trialPercentRankExc(nullptr, 4, v, 2.5, 3), 0.5);
  EXPECT_TRUE(std::isnan(trialPercentRankExc(nullptr, 4, v, 4.5, 3)));
  const double ties[] = {0.0, 1.0, 2.0, 2.0, 3.0};
  EXPECT_DOUBLE_EQ(trialPercentRankExc(nullptr, 4, ties, 2.0, 3), 0.4);   // first of the ties
  EXPECT_DOUBLE_EQ(trialPercentRankExc(nullptr, 4, ties, 2.5, 3), 0.7);   // (4/5 + 3/5) / 2
}

TEST(WorksheetOrderStatistics, QuartilesByType) {
  const double oneBased[] = {0.0, 4.0, 1.0, 3.0, 2.0, 5.0};
  const double* zeroBased = oneBased + 1;
  for (bool zero : {false, true}) {
    const double* v = zero ? zeroBased : oneBased;
    EXPECT_EQ(trialQuartile(nullptr, 5, v, 0, zero), 1.0);
    EXPECT_EQ(trialQuartile(nullptr, 5, v, 1, zero), 2.0);
    EXPECT_EQ(trialQuartile(nullptr, 5, v, 2, zero), 3.0);
    EXPECT_EQ(trialQuartile(nullptr, 5, v, 4, zero), 5.0);
    EXPECT_TRUE(std::isnan(trialQuartile(nullptr, 5, v, 5, zero)));
  }
  // The exclusive quartile sits at q(n + 1) / 4: positions 1.5 and 4.5 among the ordered 1..5.
  // Types 0 and 4 would fall outside the sample and give NaN, although the inclusive form accepts
  // them as minimum and maximum.
  EXPECT_DOUBLE_EQ(trialQuartileExc(nullptr, 5, oneBased, 1), 1.5);
  EXPECT_DOUBLE_EQ(trialQuartileExc(nullptr, 5, oneBased, 3), 4.5);
  for (std::int32_t outside : {-1, 0, 4})
    EXPECT_TRUE(std::isnan(trialQuartileExc(nullptr, 5, oneBased, outside))) << outside;
}

TEST(WorksheetOrderStatistics, RankByTieRule) {
  const double v[] = {1.0, 2.0, 2.0, 3.0};
  // The two 2s occupy ranks 2 and 3. Tie rule 0 averages them, 1 takes the higher, and another
  // number such as 7 takes the lower.
  EXPECT_EQ(trialRank(nullptr, 4, v, 2.0, true, 0, true), 2.5);
  EXPECT_EQ(trialRank(nullptr, 4, v, 2.0, true, 1, true), 3.0);
  EXPECT_EQ(trialRank(nullptr, 4, v, 2.0, true, 7, true), 2.0);
  // With false the ranking runs from the greatest value down, so the smallest of four ranks 4.
  EXPECT_EQ(trialRank(nullptr, 4, v, 1.0, false, 0, true), 4.0);
  EXPECT_TRUE(std::isnan(trialRank(nullptr, 4, v, 5.0, true, 0, true)));
  EXPECT_EQ(
      trialRank(nullptr, test::kGoldenCount, test::kGoldenX, test::kGoldenX[4], true, 0, true),
      test::kGoldenRanksFirstFive[4]);
}

TEST(WorksheetOrderStatistics, FrequencyModes) {
  const double v[] = {1.0, 2.0, 3.0, 4.0, 5.0, kNaN};
  const double bounds[] = {4.0, 2.0};  // given out of order
  struct Case {
    std::int32_t mode;
    std::vector<std::int32_t> counts;
  };
  // Bound 1 is 4, bound 2 is 2: mode 0 gives (2, 4] = 2, (-inf, 2] = 2, above 4 = 1;
  // mode 2 puts n at bound 2's position, then the values above bound 1 over
  // it and those above bound 2 into entry 3.
  for (const Case& c : {Case{0, {2, 2, 1}}, Case{1, {4, 2, 6}}, Case{2, {0, 1, 3}}}) {
    // The preset -1 exposes an entry that is not written. Mode 1 is cumulative and ends with n =
    // 6, which includes the NaN that mode 0 leaves out.
    std::vector<std::int32_t> counts(3, -1);
    ASSERT_TRUE(trialFrequency(nullptr, 6, v, c.mode, 3, bounds, counts.data(), true));
    EXPECT_EQ(counts, c.counts) << c.mode;
  }
  const double oneBased[] = {0.0, 1.0, 2.0, 3.0, 4.0, 5.0};
  const double ascending[] = {0.0, 2.0, 4.0};
  // There is one class more than there are bounds, and in one-based form the output also starts at
  // 1, so entry 0 must keep its -1.
  std::vector<std::int32_t> counts(4, -1);
  ASSERT_TRUE(trialFrequency(nullptr, 5, oneBased, 0, 3, ascending, counts.data(), false));
  EXPECT_EQ(counts, (std::vector<std::int32_t>{-1, 2, 2, 1}));
  std::int32_t all = -1;
  // A single class has no bounds, so a null bounds pointer is accepted and all five values are
  // counted.
  ASSERT_TRUE(trialFrequency(nullptr, 5, oneBased, 0, 1, nullptr, &all, true));
  EXPECT_EQ(all, 5);
  EXPECT_FALSE(trialFrequency(nullptr, 5, oneBased, 0, 0, ascending, counts.data(), false));
  EXPECT_FALSE(trialFrequency(nullptr, 0, oneBased, 0, 3, ascending, counts.data(), false));
}

TEST(WorksheetOrderStatistics, ModesInOrderOfFirstOccurrence) {
  std::unique_ptr<double[]> modes;
  const double v[] = {3.0, 1.0, 3.0, 1.0, 2.0};
  // The return value is the number of modes. Both 3 and 1 occur twice, and 3 comes first because
  // it appears first, not because it is greater.
  ASSERT_EQ(trialModes(nullptr, 5, v, modes, true), 2.0);
  EXPECT_EQ(modes[0], 3.0);
  EXPECT_EQ(modes[1], 1.0);
  // The value 5 occurs three times and is the only mode; the repeated NaN does not count as one.
  // The output follows the input's index base, so the mode is at modes[1].
  const double oneBased[] = {0.0, 5.0, 2.0, 2.0, 5.0, 5.0, kNaN, kNaN};
  ASSERT_EQ(trialModes(nullptr, 7, oneBased, modes, false), 1.0);
  EXPECT_EQ(modes[1], 5.0);
  const double distinct[] = {1.0, 2.0};
  // Without a repeated value the count is 0 and the array from the earlier call is released,
  // leaving null. An empty sample gives NaN instead of 0.
  EXPECT_EQ(trialModes(nullptr, 2, distinct, modes, true), 0.0);
  EXPECT_EQ(modes, nullptr);
  EXPECT_TRUE(std::isnan(trialModes(nullptr, 0, distinct, modes, true)));
}

}  // namespace
}  // namespace kelvo
