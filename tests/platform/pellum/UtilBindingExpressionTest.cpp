/*
 * Tests frame sorting, binding of lists and frames, a set-inclusion check, the expression
 * calculator and the joining of cell texts into a model. The sorting and expression tests build
 * their input with pricesFrame and read columns back through valuesOf, which turns them into
 * doubles. Results are compared as whole lists, so length and order count as well as values. NaN
 * needs care throughout, because it compares unequal to itself.
 */
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/FittedModelTable.h"
#include "platform/pellum/UtilBinding.h"
#include "platform/pellum/UtilExpression.h"
#include "platform/pellum/UtilOrdering.h"
#include "platform/pellum/UtilSets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

using namespace Vexaro;

namespace {

const double kFrameNaN = std::numeric_limits<double>::quiet_NaN();

// Prices of rows 0 and 2 are equal, so sorting by price alone shows whether ties keep their order.
// The quantities all differ, so reading qty after a sort tells which row went where: 3, 5, 1, 2
// stand for rows 0 to 3.
DataFrame pricesFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"price", Vector{4, 2, 4, 1}));
  frame.append(DataFrameColumn(L"qty", IntVector{3, 5, 1, 2}));
  frame.append(DataFrameColumn(L"unit cost", Vector{1.5, 0.5, 2, kFrameNaN}));
  frame.append(DataFrameColumn(L"item", StringVector{L"b", L"a", L"a", L"c"}));
  return frame;
}

// Converting to doubles lets integer and floating columns be compared with the same Vector
// literals.
Vector valuesOf(const DataFrame& frame, std::size_t c) {
  return frame(Util::All(), c).toDoubleVector();
}

}  // namespace

TEST(UtilFrameSort, RowsByKeysInTheirOrdersStableAndNaNLast) {
  const DataFrame frame = pricesFrame();
  // price descending, equal prices by item ascending.
  const DataFrame byPrice = Util::sort(frame, StringVector{L"price", L"item"}, IntVector{0, 1});
  // Rows 0 and 2 share price 4; item "a" of row 2 goes before "b" of row 0, so the quantities
  // begin 1, 3. Price 2 (quantity 5) and price 1 (quantity 2) follow.
  EXPECT_EQ(valuesOf(byPrice, 1), (Vector{1, 3, 5, 2}));
  // Columns can be given by position too, and an order of -1 means descending just as 0 does.
  // Comparing the texts avoids comparing the NaN cell with itself.
  EXPECT_EQ(Util::sort(frame, IntVector{0, 3}, IntVector{-1, 1}).toString(), byPrice.toString());
  // Stable: equal prices keep their order.
  EXPECT_EQ(valuesOf(Util::sort(frame, StringVector{L"price"}), 1), (Vector{2, 5, 3, 1}));
  // A text key sorts alphabetically: the two "a" rows come first in their old order (prices 2, 4),
  // then "b" (4) and "c" (1).
  EXPECT_EQ(valuesOf(Util::sort(frame, IntVector{3}), 0), (Vector{2, 4, 4, 1}));
  // NaN comes last in either direction.
  EXPECT_EQ(valuesOf(Util::sort(frame, IntVector{2}, IntVector{0}), 1), (Vector{1, 3, 5, 2}));
  // Ascending costs are 0.5, 1.5, 2, NaN, which are rows 1, 0, 2, 3.
  EXPECT_EQ(valuesOf(Util::sort(frame, IntVector{2}), 1), (Vector{5, 3, 1, 2}));
  EXPECT_THROW(Util::sort(frame, StringVector{L"missing"}), Exception);
  // Position 4 is one past the last of the four columns.
  EXPECT_THROW(Util::sort(frame, IntVector{4}), Exception);
  // When orders are given there must be one for each key; a short list is not filled up.
  EXPECT_THROW(Util::sort(frame, IntVector{0, 1}, IntVector{1}), Exception);
  EXPECT_THROW(Util::sort(frame, IntVector()), Exception);
}

TEST(UtilBinding, FramesSideBySideOrOneUnderAnother) {
  DataFrame left;
  left.append(DataFrameColumn(L"n", IntVector{1, 2}));
  DataFrame right;
  right.append(DataFrameColumn(L"x", Vector{0.5, 1.5}));
  const DataFrame both = Util::bind(left, right);
  EXPECT_EQ(both.getColNames(), (StringVector{L"n", L"x"}));
  // The frame left appears twice, so column names may repeat in the result.
  EXPECT_EQ(Util::colBind(DataFrameVector{left, right, left}).getNumCols(), 3u);
  EXPECT_EQ(Util::colBind(DataFrameVector()).getNumCols(), 0u);
  // One row cannot stand beside two; the shorter column is neither repeated nor padded.
  EXPECT_THROW(Util::colBind(DataFrameVector{left, DataFrame(DataFrameColumn(L"y", Vector{1}))}),
               Exception);

  DataFrame texts;
  texts.append(DataFrameColumn(L"n", IntVector{7}));
  texts.append(DataFrameColumn(L"x", StringVector{L"seven"}));
  // Stacking settles one type for each column: integers on integers stay integers, while doubles
  // on texts turn the whole column into text.
  const DataFrame stacked = Util::rowBind(DataFrameVector{both, texts});
  EXPECT_EQ(stacked.getColNames(), (StringVector{L"n", L"x"}));
  EXPECT_EQ(stacked(Util::All(), std::size_t{0}).toIntVector(), (IntVector{1, 2, 7}));
  EXPECT_EQ(stacked(Util::All(), std::size_t{0}).getTypeCode(), IntegerType);
  EXPECT_EQ(stacked(Util::All(), std::size_t{1}).getTypeCode(), TextType);
  EXPECT_EQ(stacked(Util::All(), std::size_t{1}).toStringVector().items()[2], L"seven");
  // The columns are called x and z, yet they stack, because columns are matched by position. The
  // integer 4 becomes a double to fit those above it.
  const DataFrame numbers =
      Util::rowBind(DataFrameVector{right, DataFrame(DataFrameColumn(L"z", IntVector{4}))});
  EXPECT_EQ(valuesOf(numbers, 0), (Vector{0.5, 1.5, 4}));
  // Here the column counts differ, 1 against 2, which cannot be stacked.
  EXPECT_THROW(Util::rowBind(DataFrameVector{left, both}), Exception);
  EXPECT_EQ(Util::rowBind(DataFrameVector()).getNumCols(), 0u);
}

TEST(UtilBinding, ListsFollowedByIntegers) {
  EXPECT_EQ(Util::bind(IntVector{3, 1}, IntVector{1, 9}), (IntVector{3, 1, 1, 9}));
  EXPECT_EQ(Util::bind(Vector{0.5}, IntVector{-2}), (Vector{0.5, -2}));
  // Integers added to texts are written out in decimal, sign included.
  EXPECT_EQ(Util::bind(StringVector{L"a"}, IntVector{12, -3}), (StringVector{L"a", L"12", L"-3"}));
  const DataFrame pair =
      Util::bind(DataFrameColumn(L"name", StringVector{L"a", L"b"}), IntVector{4, 5});
  // The integers have no name of their own, so the new column is named after its place, counted
  // from 1.
  EXPECT_EQ(pair.getColNames(), (StringVector{L"name", L"Col2"}));
  EXPECT_EQ(pair(Util::All(), std::size_t{1}).toIntVector(), (IntVector{4, 5}));
  EXPECT_THROW(Util::bind(DataFrameColumn(L"name", StringVector{L"a"}), IntVector{4, 5}),
               Exception);
}

TEST(UtilSets, DistinctElementsOfOneColumnFoundInAnother) {
  const DataFrameColumn codes(L"codes", IntVector{3, 1, 3});
  // Integers and texts are compared across types: 3 is found as "3".
  EXPECT_TRUE(Util::uniqueElementsOfXexistInY(
      codes, DataFrameColumn(L"all", StringVector{L"1", L"2", L"3"})));
  EXPECT_FALSE(Util::uniqueElementsOfXexistInY(codes, DataFrameColumn(L"some", IntVector{1, 2})));
  // An empty column has nothing that could be absent, so the answer is true.
  EXPECT_TRUE(Util::uniqueElementsOfXexistInY(DataFrameColumn(L"none", IntVector()), codes));
}

TEST(UtilExpression, ArithmeticOverNumberColumns) {
  const DataFrame frame = pricesFrame();
  struct Case {
    const wchar_t* text;
    Vector expected;
  };
  // Power binds tighter than a leading minus, so -qty ^ 2 gives -9 for quantity 3. Division by
  // zero does not throw: 3 / (4 - 4) is infinity, and 5 / (2 - 4) is -2.5. Brackets enclose a
  // column name that contains a space.
  const Case cases[] = {
      {L"price * qty", Vector{12, 10, 4, 2}},
      {L"price - qty - 1", Vector{0, -4, 2, -2}},           // left to right
      {L"2 ^ 3 ^ 2 + 0 * qty", Vector{512, 512, 512, 512}},  // right to left
      {L"-qty ^ 2", Vector{-9, -25, -1, -4}},
      {L"(price + qty) / 2", Vector{3.5, 3.5, 2.5, 1.5}},
      {L"  [unit cost]*qty+1.5e1 ", Vector{19.5, 17.5, 17, kFrameNaN}},
      {L"qty / (price - 4)", Vector{HUGE_VAL, -2.5, HUGE_VAL, -2.0 / 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    const DataFrame result = Util::calculateExpression(frame, c.text);
    // The single result column is named by the expression exactly as typed, outer spaces included.
    ASSERT_EQ(result.getColNames(), (StringVector{c.text}));
    const Vector actual = valuesOf(result, 0);
    ASSERT_EQ(actual.size(), c.expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      // NaN is tested apart because EXPECT_DOUBLE_EQ fails even for two NaNs.
      if (std::isnan(c.expected.items()[i])) {
        EXPECT_TRUE(std::isnan(actual.items()[i]));
      } else {
        EXPECT_DOUBLE_EQ(actual.items()[i], c.expected.items()[i]) << i;
      }
    }
  }
}

TEST(UtilExpression, MalformedTextsUnknownOrTextColumnsAndDeepNestingThrow) {
  const DataFrame frame = pricesFrame();
  // Nesting has a limit between the 150 levels accepted below and these 300, so a long text ends
  // in an Exception instead of exhausting the stack.
  const std::wstring deep = std::wstring(300, L'(') + L"1" + std::wstring(300, L')');
  // "cost" is only part of a column name, and item holds texts, so neither can be computed. The
  // run of 300 minus signs must throw too, so nesting without parentheses is limited as well.
  for (const std::wstring& text :
       {std::wstring(L""), std::wstring(L"price +"), std::wstring(L"(price"),
        std::wstring(L"price qty"), std::wstring(L"cost"), std::wstring(L"item * 2"),
        std::wstring(L"[unit cost"), std::wstring(L"1..2"), std::wstring(L"price; rm -rf /"),
        std::wstring(L"$(price)"), deep, std::wstring(300, L'-') + L"1"}) {
    EXPECT_THROW(Util::calculateExpression(frame, text), Exception) << text.size();
  }
  const std::wstring nested = std::wstring(150, L'(') + L"qty" + std::wstring(150, L')');
  EXPECT_EQ(valuesOf(Util::calculateExpression(frame, nested), 0), (Vector{3, 5, 1, 2}));
}

TEST(FittedModelTable, CellTextsJoinedRowByRow) {
  DataFrame table;
  table.append(
      DataFrameColumn(L"A", StringVector{L"<PMML>", L"<Model/>", L""}, {false, false, true}));
  table.append(
      DataFrameColumn(L"B", StringVector{L"<Header/>", L"", L"</PMML>"}, {false, true, false}));
  // Cells are joined left to right within a row, then row after row: "<PMML>" and "<Header/>",
  // then "<Model/>", then "</PMML>". The flagged cells add nothing.
  EXPECT_EQ(Util::dfToFittedModel(table), L"<PMML><Header/><Model/></PMML>");
  const DataFrame model = Util::dfToFittedModelDF(table);
  EXPECT_EQ(model.getColNames(), (StringVector{L"Model"}));
  EXPECT_EQ(model(Util::All(), std::size_t{0}).toStringVector(),
            (StringVector{L"<PMML><Header/><Model/></PMML>"}));
  EXPECT_THROW(Util::dfToFittedModel(DataFrame()), Exception);
  // A table whose only cell is flagged has no model text, and that throws instead of giving an
  // empty one.
  EXPECT_THROW(Util::dfToFittedModelDF(DataFrame(DataFrameColumn(L"A", StringVector{L""}, {true}))),
               Exception);
}
