/*
 * Checks how values and their points become an evenly spaced series, and how both lists are first
 * gathered from runtime values. Six tests go through prepareSeries, which lets prepareTimeline
 * rewrite its copies and returns them with the status and step. A status of 0 is success;
 * otherwise it is an error value code. The last test calls collectSeriesPairs directly and reuses
 * its output lists.
 */
#include "kelvomod/functions/statistics/TimelinePreparation.h"

#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kelvo;

namespace {

struct PreparedSeries {
  ErrorValueCode status;
  std::vector<double> values;
  std::vector<double> timeline;
  double step = 0;
};

// Takes both lists by value because prepareTimeline rewrites them in place; a caller can therefore
// pass the same named lists again.
PreparedSeries prepareSeries(std::vector<double> values, std::vector<double> timeline,
                             std::int32_t completion, std::int32_t aggregation) {
  PreparedSeries p{0, std::move(values), std::move(timeline)};
  p.status = prepareTimeline(p.values, p.timeline, completion, aggregation, &p.step);
  return p;
}

using SeriesDoubles = std::vector<double>;

}  // namespace

TEST(TimelinePreparation, MissingPointsAreCompleted) {
  const PreparedSeries filled = prepareSeries({10, 20, 30, 50, 60}, {1, 2, 3, 5, 6}, 1, 0);
  EXPECT_EQ(filled.status, 0u);
  EXPECT_EQ(filled.timeline, (SeriesDoubles{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(filled.values, (SeriesDoubles{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(filled.step, 1);
  const PreparedSeries zeros = prepareSeries({10, 20, 30, 50, 60}, {1, 2, 3, 5, 6}, 0, 0);
  EXPECT_EQ(zeros.values, (SeriesDoubles{10, 20, 30, 0, 50, 60}));
  // The order of the given points does not matter.
  EXPECT_EQ(prepareSeries({50, 10, 60, 30, 20}, {5, 1, 6, 3, 2}, 1, 0).values, filled.values);
}

// The filled share is taken of the given points: 2 of 5 is 40% and refused, whereas 2 of the 7
// resulting points would be under 29%.
TEST(TimelinePreparation, MoreThanThirtyPercentFilledIsRefused) {
  // Two filled points among five given ones.
  EXPECT_EQ(prepareSeries({1, 2, 3, 4, 5}, {1, 2, 3, 4, 7}, 1, 0).status, errorvalue::num);
  // A gap of a billion steps is refused without being walked.
  EXPECT_EQ(prepareSeries({1, 2, 3, 4, 5}, {1, 2, 3, 4, 1e9}, 1, 0).status, errorvalue::num);
}

TEST(TimelinePreparation, DuplicatePointsAreAggregated) {
  const SeriesDoubles values{4, 6, 7, 8};
  const SeriesDoubles timeline{1, 1, 2, 3};
  const PreparedSeries mean = prepareSeries(values, timeline, 1, 0);
  EXPECT_EQ(mean.status, 0u);
  EXPECT_EQ(mean.timeline, (SeriesDoubles{1, 2, 3}));
  EXPECT_EQ(mean.values, (SeriesDoubles{5, 7, 8}));
  // Values 4 and 6 share point 1: code 1 gives their sum 10, codes 2 and 3 their count 2, codes 4
  // and 5 the smaller and the larger.
  const struct {
    std::int32_t code;
    double first;
  } codes[] = {{1, 10}, {2, 2}, {3, 2}, {4, 4}, {5, 6}, {6, 5}};
  for (const auto& c : codes)
    EXPECT_EQ(prepareSeries(values, timeline, 1, c.code).values.front(), c.first) << c.code;
  EXPECT_TRUE(std::isnan(prepareSeries(values, timeline, 1, 7).values.front()));
}

// Unique points that are not multiples of their smallest gap are resampled
// on the detected step.
TEST(TimelinePreparation, IrregularPointsAreResampled) {
  // The gap 1 recurs and becomes the step. Each value equals its point, so a linear reading must
  // return the points themselves, even at 6, past the last given 5.5.
  const PreparedSeries p = prepareSeries({0, 1, 2, 3, 4.5, 5.5}, {0, 1, 2, 3, 4.5, 5.5}, 1, 0);
  EXPECT_EQ(p.status, 0u);
  EXPECT_EQ(p.timeline, (SeriesDoubles{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(p.values, (SeriesDoubles{0, 1, 2, 3, 4, 5, 6}));
}

// Duplicates can make the detected step 0; a resampling on it would never
// advance, so it is refused.
TEST(TimelinePreparation, AStepOfZeroIsRefused) {
  // The gaps are 0, 0, 0, 1.2 and 0.8, so 0 is the one that recurs.
  const PreparedSeries p = prepareSeries({1, 1, 1, 1, 2, 3}, {1, 1, 1, 1, 2.2, 3}, 1, 0);
  EXPECT_EQ(p.step, 0);
  EXPECT_EQ(p.status, errorvalue::num);
}

TEST(TimelinePreparation, ShortOrUnequalSeries) {
  EXPECT_EQ(prepareSeries({1}, {1}, 1, 0).status, errorvalue::div0);
  // Unequal lengths are reported before a too short series, hence na and not div0.
  EXPECT_EQ(prepareSeries({1}, {1, 2}, 1, 0).status, errorvalue::na);
  EXPECT_EQ(prepareSeries({1, 2, 3}, {1, 2}, 1, 0).status, errorvalue::na);
  // No difference recurs for half the points.
  EXPECT_EQ(prepareSeries({1, 2, 3}, {1, 2, 4}, 1, 0).status, errorvalue::num);
}

TEST(TimelinePreparation, SeriesPairsKeepPositionsWhereBothAreNumbers) {
  test::RuntimeValues values;
  Value& v = values.make();
  Value& t = values.make();
  ASSERT_TRUE(v.makeArray(1, 4));
  ASSERT_TRUE(t.makeArray(4, 1));
  const double numbers[] = {10, 20, 30, 40};
  for (std::int32_t i = 0; i < 4; ++i) {
    v.array->at(0, i).setNumber(numbers[i]);
    t.array->at(i, 0).setInteger(i + 1);
  }
  // Row and column are paired by position. The text at position 2 and the boolean at position 3
  // each drop their whole pair, which leaves 1 and 4.
  v.array->at(0, 1).setString(L"x");
  t.array->at(2, 0).setBoolean(1);
  SeriesDoubles vs, ts;
  EXPECT_EQ(collectSeriesPairs(v, t, vs, ts), 0u);
  EXPECT_EQ(vs, (SeriesDoubles{10, 40}));
  EXPECT_EQ(ts, (SeriesDoubles{1, 4}));
  EXPECT_EQ(collectSeriesPairs(v, values.number(1), vs, ts), errorvalue::na);
  EXPECT_EQ(collectSeriesPairs(values.number(1), values.number(1), vs, ts), errorvalue::div0);
  Value& shorter = values.make();
  ASSERT_TRUE(shorter.makeArray(1, 3));
  EXPECT_EQ(collectSeriesPairs(v, shorter, vs, ts), errorvalue::na);
}
