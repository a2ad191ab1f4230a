/*
 * Tests statistics by group, frequency and contingency tables, running and row extremes, and
 * summary tables. Inputs are small enough to be worked out by hand, and the order of the result
 * rows is tested along with the numbers: ascending for numeric groups and contingency classes,
 * first appearance for frame keys, falling count for frequencies. Where NaN is a legitimate
 * result, the lists go through expectSameValues, since plain equality would reject it.
 */
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/UtilFrequencies.h"
#include "platform/pellum/UtilGroups.h"
#include "platform/pellum/UtilMatrixStatistics.h"
#include "platform/pellum/UtilStatistics.h"
#include "platform/pellum/UtilSummaries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vexaro;

namespace {

const double kGroupNaN = std::numeric_limits<double>::quiet_NaN();

Vector columnValues(const DataFrame& frame, const wchar_t* name) {
  return frame(Util::All(), WString(name)).toDoubleVector();
}

// Compares NaN equal to NaN.
void expectSameValues(const Vector& actual, const Vector& expected) {
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected.items()[i])) {
      EXPECT_TRUE(std::isnan(actual.items()[i])) << i;
    } else {
      EXPECT_DOUBLE_EQ(actual.items()[i], expected.items()[i]) << i;
    }
  }
}

}  // namespace

TEST(UtilGroups, ListStatisticsByAscendingGroupNumber) {
  const Vector values{4, 1, 7, 2, 9, 3};
  // Group -1 holds 1 and 2, group 2 holds 3, and group 5 holds 4, 7 and 9. Results come in that
  // order, though 5 appears first and numbers may be negative.
  const IntVector groups{5, -1, 5, -1, 5, 2};
  EXPECT_EQ(Util::groupMax(values, groups), (Vector{2, 3, 9}));
  EXPECT_EQ(Util::groupMin(values, groups), (Vector{1, 3, 4}));
  expectSameValues(Util::groupMean(values, groups), Vector{1.5, 3, 20.0 / 3});
  EXPECT_EQ(Util::groupMedian(values, groups), (Vector{1.5, 3, 7}));
  // A group of one value has no sample spread.
  expectSameValues(Util::groupStandardDeviation(values, groups),
                   Vector{std::sqrt(0.5), kGroupNaN, std::sqrt(19.0 / 3)});
  // Values and group numbers pair up by position, so their lengths must match; two empty lists are
  // a valid pair.
  EXPECT_THROW(Util::groupMean(values, IntVector{1, 2}), Exception);
  EXPECT_TRUE(Util::groupMean(Vector(), IntVector()).empty());
}

TEST(UtilGroups, FrameStatisticsByKeyRowsInOrderOfFirstAppearance) {
  DataFrame data;
  data.append(DataFrameColumn(L"sales", Vector{10, 20, 30, 40, 50}));
  data.append(DataFrameColumn(L"label", StringVector{L"a", L"b", L"c", L"d", L"e"}));
  data.append(DataFrameColumn(L"units", IntVector{1, 2, 3, 4, 6}));
  DataFrame keys;
  keys.append(
      DataFrameColumn(L"region", StringVector{L"north", L"south", L"north", L"south", L"north"}));
  keys.append(DataFrameColumn(L"year", IntVector{2024, 2024, 2024, 2025, 2024}));
  // A group is a distinct pair of region and year. Rows 0, 2 and 4 are north 2024, row 1 is south
  // 2024 and row 3 is south 2025, so south appears twice. The text column label has no mean and is
  // left out.
  const DataFrame means = Util::groupMean(data, keys);
  ASSERT_EQ(means.getColNames(), (StringVector{L"region", L"year", L"sales", L"units"}));
  EXPECT_EQ(means(Util::All(), WString(L"region")).toStringVector(),
            (StringVector{L"north", L"south", L"south"}));
  EXPECT_EQ(means(Util::All(), WString(L"year")).toIntVector(), (IntVector{2024, 2024, 2025}));
  EXPECT_EQ(columnValues(means, L"sales"), (Vector{30, 20, 40}));
  // Integer units are averaged as doubles: (1 + 3 + 6) / 3.
  EXPECT_EQ(columnValues(means, L"units"), (Vector{10.0 / 3, 2, 4}));
  EXPECT_EQ(columnValues(Util::groupMax(data, keys), L"sales"), (Vector{50, 20, 40}));
  EXPECT_EQ(columnValues(Util::groupMin(data, keys), L"units"), (Vector{1, 2, 4}));
  EXPECT_EQ(columnValues(Util::groupMedian(data, keys), L"sales"), (Vector{30, 20, 40}));
  // Sales 10, 30 and 50 deviate from 30 by 20, 0 and 20, so the sample variance is 800 / 2 = 400.
  // The other groups have one row each.
  expectSameValues(columnValues(Util::groupStandardDeviation(data, keys), L"sales"),
                   Vector{20, kGroupNaN, kGroupNaN});
  // Two key rows cannot label five data rows.
  EXPECT_THROW(Util::groupMean(data, keys(IntVector{0, 1}, Util::All())), Exception);
  // At least one key column is required.
  EXPECT_THROW(Util::groupMean(data, DataFrame()), Exception);
}

TEST(UtilFrequencies, CountsOfTextsMostFrequentFirst) {
  const StringVector values{L"b", L"a", L"c", L"a", L"b", L"a", L""};
  const DataFrame table = Util::frequency(values);
  // The texts "c" and "" both occur once and stay in order of appearance. An empty text counts as
  // a value.
  EXPECT_EQ(table(Util::All(), WString(L"Value")).toStringVector(),
            (StringVector{L"a", L"b", L"c", L""}));
  EXPECT_EQ(table(Util::All(), WString(L"Frequency")).toIntVector(), (IntVector{3, 2, 1, 1}));
  const DataFrame stats = Util::statsCatDF(values);
  EXPECT_EQ(stats.getColNames(), (StringVector{L"Count", L"Unique", L"Top", L"Frequency"}));
  EXPECT_EQ(stats(0, 0).toInt(), 7);
  EXPECT_EQ(stats(0, 1).toInt(), 4);
  EXPECT_EQ(stats(Util::All(), WString(L"Top")).toStringVector(), (StringVector{L"a"}));
  EXPECT_EQ(stats(0, 3).toInt(), 3);
  // An empty list still gives a row that can be read, with count and frequency 0, whereas its
  // frequency table has no rows.
  const DataFrame none = Util::statsCatDF(StringVector());
  EXPECT_EQ(none(0, 0).toInt(), 0);
  EXPECT_EQ(none(0, 3).toInt(), 0);
  EXPECT_EQ(Util::frequency(StringVector()).getNumRows(), 0u);
}

TEST(UtilFrequencies, ContingencyTableOfAscendingValuesWithNaNLast) {
  const Vector x{2, 1, 2, kGroupNaN, 1, 2};
  const Vector y{0, 5, 5, 0, 5, kGroupNaN};
  // The pairs match up by position. Value 1 meets 5 twice, giving the row 0, 2, 0; value 2 meets
  // 0, 5 and NaN once each; NaN meets 0 once.
  const Matrix table = Util::contigencyTable(x, y);
  ASSERT_EQ(table.getNumRows(), 3);  // 1, 2, NaN
  ASSERT_EQ(table.getNumCols(), 3);  // 0, 5, NaN
  EXPECT_TRUE(table.equalTo(Matrix(3, 3, Vector{0, 2, 0, 1, 1, 1, 1, 0, 0}, RowMajor)));
  // Each of the six pairs is counted exactly once, including those with NaN.
  EXPECT_EQ(Util::sum(table), 6.0);
  EXPECT_THROW(Util::contigencyTable(x, Vector{1}), Exception);
  EXPECT_EQ(Util::contigencyTable(Vector(), Vector()).getNumRows(), 0);
}

TEST(UtilExtremes, RunningExtremesOfListsAndRowExtremesOfMatrices) {
  // A NaN before the first number stays NaN, as there is no extreme yet. A later NaN is passed
  // over and the extreme so far is repeated.
  expectSameValues(Util::maximum(Vector{kGroupNaN, 3, 1, kGroupNaN, 4, -HUGE_VAL}),
                   Vector{kGroupNaN, 3, 3, 3, 4, 4});
  expectSameValues(Util::minimum(Vector{kGroupNaN, 3, 1, kGroupNaN, 4, -HUGE_VAL}),
                   Vector{kGroupNaN, 3, 1, 1, 1, -HUGE_VAL});
  EXPECT_TRUE(Util::maximum(Vector()).empty());
  // A matrix gives one extreme for each row, again passing over NaN: 1, 5, NaN has the maximum 5.
  const Matrix m(2, 3, Vector{1, 5, kGroupNaN, -2, 0, 7}, RowMajor);
  EXPECT_EQ(Util::maximum(m), (Vector{5, 7}));
  EXPECT_EQ(Util::minimum(m), (Vector{1, -2}));
  // Rows without columns have no extreme, so this throws, while an empty list gives an empty list.
  EXPECT_THROW(Util::maximum(Matrix(2, 0)), Exception);
}

TEST(UtilSummaries, SummaryAndStatisticsTables) {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{2, 4, 4, 4, 5, 5, 7, 9}));
  frame.append(
      DataFrameColumn(L"name", StringVector{L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h"}));
  const DataFrame summary = Util::summary(frame);
  // The text column name is left out of the summary.
  ASSERT_EQ(summary.getColNames(), (StringVector{L"x"}));
  EXPECT_EQ(summary.getRowNames().items()[4], L"First quartile");
  // NumPy: count, mean, std(ddof=1), min, percentile 25/50/75, max.
  expectSameValues(columnValues(summary, L"x"),
                   Vector{8, 5, std::sqrt(32.0 / 7), 2, 4, 4.5, 5.5, 9});
  EXPECT_EQ(columnValues(Util::summary(frame(Util::All(), std::size_t{0})), L"x"),
            columnValues(summary, L"x"));
  const DataFrame stats = Util::statsDF(Vector{2, 4, 4, 4, 5, 5, 7, 9});
  EXPECT_EQ(stats.getColNames(), (StringVector{L"Values"}));
  const Vector values = columnValues(stats, L"Values");
  EXPECT_EQ(values.items()[1], 40.0);  // Sum
  EXPECT_EQ(values.items()[4], 4.0);   // Mode
  // This is the sample variance, again 32 / 7.
  EXPECT_DOUBLE_EQ(values.items()[5], 32.0 / 7);
  EXPECT_EQ(values.items()[13], 7.0);  // Range
  const Vector empty = columnValues(Util::statsDF(Vector()), L"Values");
  EXPECT_EQ(empty.items()[0], 0.0);
  // The loop starts at 2, so it leaves out the count, tested above, and the sum at position 1. The
  // other statistics have no value for an empty list and must be NaN.
  for (std::size_t i = 2; i < empty.size(); ++i) EXPECT_TRUE(std::isnan(empty.items()[i])) << i;
}
