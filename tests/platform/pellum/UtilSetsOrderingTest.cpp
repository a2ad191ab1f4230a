/*
 * Tests set operations, sorting and top values, selection by exclusion, and frame helpers such as
 * head, tail and JSON reading. Much of it concerns order: set results keep first appearance unless
 * sorting is requested, equal values keep their places, and NaN goes last. NaN is also treated as
 * a single findable value by uniqueElements and replace, although it is unequal to itself under
 * ==.
 */
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/UtilFrames.h"
#include "platform/pellum/UtilOrdering.h"
#include "platform/pellum/UtilSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vexaro;

TEST(UtilSets, DistinctValuesInFirstAppearanceOrSorted) {
  const IntVector a{3, 1, 3, 2}, b{2, 5, 5};
  // Values of a come first, without the second 3, then 5 as the only new value of b.
  EXPECT_EQ(Util::vectorUnion(a, b), (IntVector{3, 1, 2, 5}));
  EXPECT_EQ(Util::vectorUnion(a, b, true), (IntVector{1, 2, 3, 5}));
  EXPECT_EQ(Util::intersection(a, b), (IntVector{2}));
  EXPECT_EQ(Util::difference(a, b), (IntVector{3, 1}));
  EXPECT_EQ(Util::symmetricDifference(a, b), (IntVector{3, 1, 5}));
  // Unlike the union, merge keeps duplicates: four and three values give seven.
  EXPECT_EQ(Util::merge(a, b, true), (IntVector{1, 2, 2, 3, 3, 5, 5}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vector withNaN = Util::uniqueElements(Vector{nan, 1.0, nan});
  // The size must be 2 before item 0 is read; the two NaNs count as one value.
  ASSERT_EQ(withNaN.size(), 2u);
  EXPECT_TRUE(std::isnan(withNaN.items()[0]));
  EXPECT_EQ(Util::difference(StringVector{L"a", L"b"}, StringVector{L"b"}), (StringVector{L"a"}));
  EXPECT_EQ(Util::replace(Vector{nan, 2.0}, nan, 0.0), (Vector{0.0, 2.0}));
  // The optional last argument is put on both sides of each element.
  EXPECT_EQ(Util::join(IntVector{1, 22}, L", ", L"'"), L"'1', '22'");
  EXPECT_EQ(Util::join(Vector{0.5, -2.0}, L";"), L"0.5;-2");
  EXPECT_TRUE(Util::isNaN(L"NaN"));
  EXPECT_FALSE(Util::isNaN(L"nan1"));
}

TEST(UtilOrdering, StableSortsPositionsAndTopValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Vector v{4, nan, 1, 4, 9};
  EXPECT_EQ(Util::argSort(v), (IntVector{2, 0, 3, 4, 1}));
  // Descending is not the ascending result reversed: the equal 4s stay in the order 0, 3 and the
  // NaN at position 1 stays last.
  EXPECT_EQ(Util::argSort(v, 0), (IntVector{4, 0, 3, 2, 1}));
  EXPECT_EQ(Util::sort(StringVector{L"b", L"a", L"c"}, -1), (StringVector{L"c", L"b", L"a"}));
  // Positions may repeat and need not cover the list.
  EXPECT_EQ(Util::reorder(IntVector{5, 6, 7}, IntVector{2, 2, 0}), (IntVector{7, 7, 5}));
  EXPECT_THROW(Util::reorder(IntVector{5}, IntVector{1}), Exception);
  EXPECT_EQ(Util::kTopValues(v, 2, true, true, Descending), (Vector{9, 4}));
  // The last argument only arranges the chosen values; the two largest are still 9 and 4.
  EXPECT_EQ(Util::kTopValues(v, 2, true, true, Ascending), (Vector{4, 9}));
  // A false third argument picks the smallest instead: 1 at position 2, then the earlier 4 at
  // position 0.
  EXPECT_EQ(Util::kTopIndices(v, 2, false, true, Ascending), (IntVector{2, 0}));
  // Asking for more than there is gives what there is. With the fourth argument true the NaN is
  // dropped, leaving 4; with false all 5 positions remain.
  EXPECT_EQ(Util::kTopIndices(v, 9, false, true, Ascending).size(), 4u);
  EXPECT_EQ(Util::kTopIndices(v, 9, false, false, Ascending).size(), 5u);
  const Matrix top = Util::kTop(v, 1, true, false, Descending);
  // A row of the result holds the value and then its position: 9 stands at position 4.
  EXPECT_EQ(top(0, 0), 9.0);
  EXPECT_EQ(top(0, 1), 4.0);
  EXPECT_THROW(Util::kTop(v, -1, true, false, Descending), Exception);
}

TEST(UtilSelection, ExclusionByPositionsAndNamesInListsAndFrames) {
  const Util::Except byPosition = Util::except(IntVector{0, 2});
  EXPECT_EQ(Util::select(Vector{1, 2, 3, 4}, byPosition), (Vector{2, 4}));
  EXPECT_EQ(Util::select(StringVector{L"a", L"b", L"c"}, Util::except(WString(L"b"))),
            (StringVector{L"a", L"c"}));
  // A plain list of positions selects instead of excluding, and a repeated position repeats the
  // element.
  EXPECT_EQ(Util::select(IntVector{7, 8}, IntVector{1, 1}), (IntVector{8, 8}));
  // The exclusion is resolved against the names it is given: without positions 0 and 2, only
  // position 1 is left of three.
  EXPECT_EQ(byPosition.extractIndexes(StringVector{L"x", L"y", L"z"}), (IntVector{1}));
  EXPECT_EQ(Util::except(StringVector{L"y"}).extractNames(StringVector{L"x", L"y"}),
            (StringVector{L"x"}));
  DataFrame frame;
  frame.append(DataFrameColumn(L"a", Vector{1, 2}));
  frame.append(DataFrameColumn(L"b", Vector{3, 4}));
  frame.append(DataFrameColumn(L"c", Vector{5, 6}));
  const DataFrame rest = frame(Util::all, Util::except(1));
  ASSERT_EQ(rest.getNumCols(), 2u);
  EXPECT_EQ(rest(Util::all, std::size_t{1}).getColName(), L"c");
  // Excluding a column that does not exist is an error, by position as well as by name.
  EXPECT_THROW(frame(Util::all, Util::except(5)), std::exception);
  EXPECT_THROW(frame(Util::all, Util::except(WString(L"nope"))), Exception);
}

TEST(UtilFrames, FirstAndLastRowsCountsAndJsonTexts) {
  DataFrame frame;
  frame.append(
      DataFrameColumn(L"x", Vector{1, 2, 2, 4, 5, 6, std::numeric_limits<double>::quiet_NaN()}));
  frame.append(DataFrameColumn(L"t", StringVector{L"a", L"b", L"b", L"d", L"e", L"f", L"g"}));
  // Five rows are returned when no count is given.
  EXPECT_EQ(Util::head(frame).getNumRows(), 5u);
  const DataFrame last = Util::tail(frame, 2);
  ASSERT_EQ(last.getNumRows(), 2u);
  // The last two rows are those with "f" and "g", still in frame order, so row 0 is "f".
  EXPECT_EQ(last(0, 1).toString(), L"f");
  EXPECT_EQ(Util::head(frame, 99).getNumRows(), 7u);
  EXPECT_THROW(Util::head(frame, -1), Exception);
  EXPECT_EQ(Util::countNaN(frame(Util::all, std::size_t{0})), 1);
  EXPECT_EQ(Util::numUniqueElements(frame(Util::all, std::size_t{1})), 6);
  // A frame is counted by whole rows: rows 1 and 2 are both (2, "b"), so seven rows give six.
  EXPECT_EQ(Util::numUniqueElements(frame), 6);
  const DataFrame back = Util::dataFrameFromJsonString(frame.toJson());
  EXPECT_EQ(back.getNumRows(), 7u);
  // The rows have lengths 2 and 1, which no matrix can hold.
  EXPECT_THROW(Util::matrixFromJsonString(L"[[1, 2], [3]]"), Exception);
}
