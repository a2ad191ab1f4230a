/*
 * Exercises a table of named, typed columns, from building it to selecting, sharing and converting
 * its values. Most tests start from the three-row sales frame and call the frame with rows and
 * columns: two positions give one element, Util::all with names or positions gives columns. Copies
 * share stored values, which the tests prove by comparing addresses instead of contents. Refused
 * calls throw, and several tests then check that the frame is as it was before.
 */
#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/NameGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using namespace Vexaro;

namespace {

// Date (text), Region (text), Sales (real), three rows.
DataFrame salesFrame() {
  DataFrame frame;
  frame.setName(L"sales");
  frame.append(StringVector{L"2024-01", L"2024-02", L"2024-03"});
  frame.append(StringVector{L"North", L"South", L"East"});
  frame.append(Vector{10.5, 20.25, 30});
  frame.setColNames({L"Date", L"Region", L"Sales"});
  return frame;
}

}  // namespace

TEST(DataFrame, TextColumnsNamedByGeneratedNames) {
  DataFrame frame;
  frame.append(StringVector{L"1", L"2", L"3"});
  frame.append(StringVector{L"a", L"b", L"c"});
  // The end number is left out: 1 to 3 gives Col1 and Col2, and 1 to 4 gives the three row names.
  frame.setColNames(Util::generateNames(L"Col", 1, 3));
  frame.setRowNames(Util::generateNames(L"Row", 1, 4));
  EXPECT_EQ(frame.getNumCols(), 2u);
  EXPECT_EQ(frame.getNumRows(), 3u);
  EXPECT_EQ(frame.getColNames(), (StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(frame.getRowNames(), (StringVector{L"Row1", L"Row2", L"Row3"}));
  // Code 3 is text: the column's type decides, even where the content looks like a number.
  EXPECT_EQ(frame(0, 0).getTypeCode(), 3);
  EXPECT_EQ(frame(0, 0).toString(), L"1");
  EXPECT_EQ(frame(2, 1).toString(), L"c");
  EXPECT_EQ(frame.getTypeName(1), TypeTrait<WString>::name);
}

TEST(DataFrame, SelectsColumnsByNameExceptionAndPosition) {
  const DataFrame frame = salesFrame();
  // The result follows the order of the list, not of the frame, so Sales becomes column 0.
  const DataFrame picked = frame(Util::all, StringVector{L"Sales", L"Date"});
  EXPECT_EQ(picked.getColNames(), (StringVector{L"Sales", L"Date"}));
  EXPECT_EQ(picked.getName(), L"sales");
  EXPECT_EQ(picked(1, 0).toDouble(), 20.25);

  const DataFrame rest = frame(Util::all, Util::except(StringVector{L"Region"}));
  EXPECT_EQ(rest.getColNames(), (StringVector{L"Date", L"Sales"}));

  const DataFrame single = frame(Util::all, L"Sales");
  EXPECT_EQ(single.getNumCols(), 1u);
  EXPECT_EQ(single.getColName(0), L"Sales");
  EXPECT_EQ(single.getNumRows(), 3u);
  // A selection by one position carries the name of the column, whereas a selection by a list
  // keeps the name of the frame.
  EXPECT_EQ(frame(Util::all, std::size_t{1}).getName(), L"Region");

  EXPECT_THROW(frame(Util::all, L"Missing"), Exception);
  // Names are compared with letter case, so "sales" is unknown here, and one unknown name refuses
  // the whole selection.
  EXPECT_THROW(frame(Util::all, StringVector{L"Sales", L"sales"}), Exception);
  EXPECT_THROW(frame(Util::all, Util::except(StringVector{L"Nope"})), Exception);
  EXPECT_THROW(frame(Util::all, std::size_t{3}), Exception);
}

// A selection of a frame that is not needed afterwards moves the columns it
// takes once over every row and gives the same frame as the copying one.
TEST(DataFrame, ASelectionOfAFrameGivenUpMovesItsColumns) {
  DataFrame frame = salesFrame();
  frame.setRowNames({L"a", L"b", L"c"});
  // Remembers where the sales numbers are stored; finding the same address in the moved frame
  // shows that the values were not copied on the way.
  const double* sales = frame(Util::all, L"Sales").numbers()->items().data();
  const DataFrame copied = frame(Util::all, Util::except(StringVector{L"Region"}));
  const DataFrame moved = std::move(frame)(Util::all, Util::except(StringVector{L"Region"}));
  EXPECT_EQ(moved.toString(), copied.toString());
  EXPECT_EQ(moved.getName(), L"sales");
  EXPECT_EQ(moved(Util::all, L"Sales").numbers()->items().data(), sales);

  // A column taken twice is copied for one of its places; a subset of the
  // rows is always copied.
  DataFrame twice = salesFrame();
  const DataFrame both = std::move(twice)(Util::all, StringVector{L"Sales", L"Sales"});
  EXPECT_EQ(both(2, 0).toDouble(), 30);
  EXPECT_EQ(both(2, 1).toDouble(), 30);
  DataFrame rows = salesFrame();
  // Rows are counted from 0, so this takes the third row, with sales of 30.
  const DataFrame last = std::move(rows)(IntVector{2}, StringVector{L"Sales"});
  EXPECT_EQ(last.getNumRows(), 1u);
  EXPECT_EQ(last(0, 0).toDouble(), 30);
}

// Copies and selections of all rows share the stored values; new values
// on a copy replace its own, and a selection of some rows holds its own.
TEST(DataFrame, CopiesShareValuesUntilOneIsGivenNewOnes) {
  const DataFrame frame = salesFrame();
  // Equal addresses prove sharing, which equal values could not. The check for null comes first,
  // because two null pointers would compare equal too.
  const Vector* stored = frame(Util::all, L"Sales").numbers();
  ASSERT_NE(stored, nullptr);

  DataFrame copy = frame;
  const DataFrame rest = frame(Util::all, Util::except(StringVector{L"Region"}));
  const DataFrame target(frame(Util::all, L"Sales"));
  EXPECT_EQ(copy(Util::all, L"Sales").numbers(), stored);
  EXPECT_EQ(rest(Util::all, L"Sales").numbers(), stored);
  EXPECT_EQ(target(Util::all, std::size_t{0}).numbers(), stored);

  // Two of the three rows need values of their own, so the address must differ.
  const DataFrame firstRows = frame(IntVector{0, 1}, StringVector{L"Sales"});
  EXPECT_NE(firstRows(Util::all, std::size_t{0}).numbers(), stored);
  EXPECT_EQ(firstRows(1, 0).toDouble(), 20.25);

  DataFrameColumn column = frame.column(2);
  // Gives new values to this copy of the column only; the frame still reads 10.5 in its first row.
  column.set(Vector{1, 2, 3});
  EXPECT_EQ(column[0].toDouble(), 1.0);
  EXPECT_EQ(frame(0, 2).toDouble(), 10.5);
}

TEST(DataFrame, IndexColumnsFollowRenamesAndSelections) {
  DataFrame frame = salesFrame();
  frame.setIndexedColNames({L"Date"});
  // The index mark belongs to the column, not to its name: Date becomes Month and stays the index.
  frame.setColNames({L"Month", L"Region", L"Sales"});
  EXPECT_EQ(frame.getIndexedColNames(), (StringVector{L"Month"}));
  EXPECT_EQ(frame(Util::all, StringVector{L"Sales", L"Month"}).getIndexedColNames(),
            (StringVector{L"Month"}));
  // Leaving out the index column is no error; the selection just has no index.
  EXPECT_TRUE(frame(Util::all, Util::except(StringVector{L"Month"})).getIndexedColNames().empty());
  EXPECT_THROW(frame.setIndexedColNames({L"Unknown"}), Exception);
  // Every name exists, but four names for three columns are refused for their number.
  EXPECT_THROW(frame.setIndexedColNames({L"Month", L"Region", L"Sales", L"Month"}),
               NumColumnsMismatch);
  EXPECT_EQ(frame.getIndexedColNames(), (StringVector{L"Month"}));  // a failed call changes nothing
}

TEST(DataFrame, RejectsColumnsAndNameListsOfAnotherLength) {
  DataFrame frame = salesFrame();
  // The frame has three rows, so a column of two is refused; the checks below show that neither it
  // nor the short name lists left a trace.
  EXPECT_THROW(frame.append(IntVector{1, 2}), Exception);
  EXPECT_THROW(frame.setColNames({L"a", L"b"}), NumColumnsMismatch);
  EXPECT_THROW(frame.setRowNames({L"r1"}), NumColumnsMismatch);
  EXPECT_EQ(frame.getNumCols(), 3u);
  EXPECT_EQ(frame.getColName(0), L"Date");
  EXPECT_EQ(frame.getRowName(2), L"3");  // unnamed rows go by number
  EXPECT_THROW(frame.getRowName(3), Exception);
  EXPECT_THROW(frame(3, 0), Exception);
  EXPECT_THROW(frame(0, 3), Exception);
  EXPECT_THROW(frame.getColName(3), Exception);
}

TEST(DataFrame, EmptyAndClear) {
  DataFrame frame = salesFrame();
  EXPECT_FALSE(frame.empty());
  EXPECT_TRUE(frame.isColumn(L"Region"));
  EXPECT_FALSE(frame.isColumn(L"region"));
  // Removes the columns but keeps the name of the frame.
  frame.clear();
  EXPECT_TRUE(frame.empty());
  EXPECT_EQ(frame.getNumCols(), 0u);
  EXPECT_EQ(frame.getName(), L"sales");
  DataFrame noRows;
  // A frame with a column but no rows also counts as empty.
  noRows.append(IntVector{});
  EXPECT_TRUE(noRows.empty());
}

TEST(DataFrameElement, TypeCodesAndConversions) {
  // Fails to compile if an element gets a member that owns memory, such as a string.
  static_assert(std::is_trivially_copyable_v<DataFrameElement>);
  DataFrame frame;
  // The flags mark missing values: the second row is missing, whatever number is stored there.
  frame.append(DataFrameColumn(L"i", IntVector{7, 0}, {false, true}));
  frame.append(DataFrameColumn(L"r", Vector{-2.75, 1e300}));
  frame.append(DataFrameColumn(L"t", StringVector{L"12", L"x"}));
  EXPECT_EQ(frame.getTypeCode(0), 1);
  EXPECT_EQ(frame.getTypeCode(1), 2);
  EXPECT_EQ(frame.getTypeCode(2), 3);
  EXPECT_EQ(frame.getTypeName(0), TypeTrait<int>::name);
  EXPECT_EQ(frame.getTypeName(1), TypeTrait<double>::name);

  EXPECT_EQ(frame(0, 0).getTypeCode(), 1);
  EXPECT_EQ(frame(0, 0).toInt(), 7);
  EXPECT_EQ(frame(0, 0).toDouble(), 7.0);
  EXPECT_EQ(frame(0, 0).toString(), L"7");
  // A missing value has type code 0 instead of the column's 1. It reads as NaN or as an empty
  // text, but an int has no such value, so toInt throws.
  EXPECT_EQ(frame(1, 0).getTypeCode(), 0);
  EXPECT_TRUE(std::isnan(frame(1, 0).toDouble()));
  EXPECT_EQ(frame(1, 0).toString(), L"");
  EXPECT_THROW(frame(1, 0).toInt(), ConversionFailure);

  EXPECT_EQ(frame(0, 1).toInt(), -2);  // cut toward zero
  EXPECT_EQ(frame(0, 1).toString(), L"-2.75");
  // 1e300 does not fit an int and is refused instead of being cut.
  EXPECT_THROW(frame(1, 1).toInt(), ConversionFailure);

  EXPECT_EQ(frame(0, 2).toInt(), 12);
  EXPECT_EQ(frame(0, 2).toDouble(), 12.0);
  EXPECT_THROW(frame(1, 2).toInt(), ConversionFailure);
  EXPECT_THROW(frame(1, 2).toDouble(), ConversionFailure);

  // Two values with one flag: the flags must match the values in number.
  EXPECT_THROW(DataFrameColumn(L"bad", IntVector{1, 2}, {true}), Exception);
}

TEST(Convert, ColumnAsTextsAndFrameAsTimeSeries) {
  const DataFrame frame = salesFrame();
  const StringVector sales = Convert::toStringVector(frame(Util::all, L"Sales"));
  // A whole number is written without decimals, so 30 becomes "30".
  EXPECT_EQ(sales, (StringVector{L"10.5", L"20.25", L"30"}));
  EXPECT_EQ(sales.getName(), L"Sales");

  // The first column turns into the row names and leaves the columns, so only Sales remains.
  const DataFrame series = Convert::toTimeSeries(frame(Util::all, StringVector{L"Date", L"Sales"}));
  EXPECT_EQ(series.getColNames(), (StringVector{L"Sales"}));
  EXPECT_EQ(series.getRowNames(), (StringVector{L"2024-01", L"2024-02", L"2024-03"}));
  EXPECT_EQ(series.getName(), L"sales");
  // A single column has no date column before it and is kept as the series itself.
  EXPECT_EQ(Convert::toTimeSeries(frame(Util::all, L"Sales")).getNumCols(), 1u);
  EXPECT_THROW(Convert::toTimeSeries(frame), Exception);  // second column is text
  EXPECT_THROW(Convert::toTimeSeries(DataFrame()), Exception);
}

TEST(DataFrameVector, NamedCheckedListOfFrames) {
  DataFrameVector frames;
  frames.setName(L"results");
  frames.push_back(salesFrame());
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].getName(), L"sales");
  // The list holds one frame, so index 1 is just past the end and throws.
  EXPECT_THROW(frames[1], Exception);
}
