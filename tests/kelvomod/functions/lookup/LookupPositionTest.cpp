#include "kelvomod/functions/lookup/LookupPosition.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "support/FunctionArguments.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// A table element: a number or a text.
struct Element {
  Element(double x) : number(x) {}
  Element(const wchar_t* t) : text(t), isText(true) {}
  double number = 0;
  std::wstring text;
  bool isText = false;
};

class LookupPositionTest : public ::testing::Test {
 protected:
  // A one-column table of numbers and texts.
  Value& column(std::initializer_list<Element> elements) {
    Value& t = values.make();
    t.makeArray(static_cast<std::int32_t>(elements.size()), 1);
    std::int32_t i = 0;
    for (const Element& e : elements) {
      Value& cell = t.array->at(i++, 0);
      if (e.isText)
        cell.setString(e.text);
      else
        cell.setNumber(e.number);
    }
    return t;
  }
  int position(const Value& lookup, const Value& table, int matchType, bool orderedText = false) {
    int p = -1;
    lookupPosition(lookup, table, true, matchType, p, orderedText);
    return p;
  }
  int position(double x, const Value& table, int matchType) {
    return position(values.number(x), table, matchType);
  }

  test::RuntimeValues values;
};

}  // namespace

TEST_F(LookupPositionTest, AscendingNumbers) {
  Value& runs = column({1, 2, 2, 2, 5});
  EXPECT_EQ(position(2, runs, 1), 4);  // the end of the run of equal neighbours
  EXPECT_EQ(position(2, runs, 0), 2);
  EXPECT_EQ(position(2, column({2, 3, 2}), 1), 1);
  Value& tens = column({10, 20, 30});
  EXPECT_EQ(position(25, tens, 1), 2);
  EXPECT_EQ(position(30, tens, 1), 3);
  EXPECT_EQ(position(35, tens, 1), 3);
  EXPECT_EQ(position(5, tens, 1), 0);
  EXPECT_EQ(position(25, tens, 0), 0);
  EXPECT_EQ(position(std::nan(""), tens, 1), 3);  // NaN ends nothing and equals nothing
  EXPECT_EQ(position(std::nan(""), tens, 0), 0);
  // A number lookup skips the texts of a mixed line.
  EXPECT_EQ(position(15, column({10, L"x", 20}), 1), 2);
}

TEST_F(LookupPositionTest, DescendingNumbers) {
  Value& line = column({30, 20, 10});
  EXPECT_EQ(position(25, line, -1), 1);
  EXPECT_EQ(position(5, line, -1), 3);
  EXPECT_EQ(position(35, line, -1), 0);
}

TEST_F(LookupPositionTest, TextsIgnoreTheCaseOfAToZ) {
  Value& fruit = column({L"apple", L"mango", L"pear"});
  EXPECT_EQ(position(values.text(L"kiwi"), fruit, 1), 1);
  EXPECT_EQ(position(values.text(L"zebra"), fruit, 1), 3);
  EXPECT_EQ(position(values.text(L"Apple"), fruit, 1), 1);
  EXPECT_EQ(position(values.text(L"aaa"), fruit, 1), 0);
  EXPECT_EQ(position(values.text(L"MANGO"), fruit, 0), 2);
  // The text 1 does not find the number 1, and TRUE is found by 1.
  EXPECT_EQ(position(values.text(L"1"), column({1}), 0), 0);
  Value& flags = values.make();
  ASSERT_TRUE(flags.makeArray(2, 1));
  flags.array->at(1, 0).setBoolean(1);
  EXPECT_EQ(position(1, flags, 0), 2);
  EXPECT_EQ(position(0, flags, 0), 1);  // the empty cell
}

TEST_F(LookupPositionTest, TheOrderedTextFlagRunsTheOrderedPass) {
  Value& unsorted = column({L"b", L"a", L"c"});
  EXPECT_EQ(position(values.text(L"a"), unsorted, 1, true), 0);
  EXPECT_EQ(position(values.text(L"a"), unsorted, 1, false), 2);
}

TEST_F(LookupPositionTest, OtherMatchTypesAreExactOnly) {
  Value& tens = column({10, 20, 30});
  EXPECT_EQ(position(20, tens, 2), 2);
  EXPECT_EQ(position(25, tens, 2), 0);
  EXPECT_EQ(position(values.text(L"x"), column({L"y", L"x"}), 7, true), 2);
}

TEST_F(LookupPositionTest, HorizontalSearchReadsTheFirstRow) {
  Value& grid = values.integerGrid(2, 3);  // 11 12 13 / 21 22 23
  int p = -1;
  lookupPosition(values.number(12), grid, false, 0, p, false);
  EXPECT_EQ(p, 2);
  lookupPosition(values.number(21), grid, true, 0, p, false);
  EXPECT_EQ(p, 2);
}

TEST_F(LookupPositionTest, TrialVectorsGetOnePositionPerTrial) {
  Value& tens = column({10, 20, 30});
  Value& trials = test::makeTrialVector(values.make(), {5, 25, 40});
  std::vector<std::int32_t> positions;
  int p = -1;
  lookupPosition(trials, tens, true, 1, p, false, &positions);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{3, 0, 2, 3}));
  positions.clear();
  lookupPosition(trials, tens, true, 0, p, false, &positions);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{3, 0, 0, 0}));
  positions.clear();
  lookupPosition(test::makeTrialVector(values.make(), {20, 10, 7}), tens, true, 0, p, false,
                 &positions);
  EXPECT_EQ(positions, (std::vector<std::int32_t>{3, 2, 1, 0}));
}

// One position per element, 0-based with no count entry, against the
// scalar elements of the line; the exact hits are dropped when the ordered
// pass runs.
TEST_F(LookupPositionTest, DimensionedLookupValuesGetOnePositionPerElement) {
  Dimension d(20, 0, 3);
  Value& lookup = test::makeDimArray(values.make(), {&d}, {20, 10, 7});
  const struct {
    Value& table;
    int matchType;
    std::vector<std::int32_t> expected;
  } cases[] = {
      {column({10, 20, 30}), 0, {2, 1, 0}},
      {column({10, 20, 30}), 1, {2, 1, 0}},
      {column({30, 20, 10}), -1, {2, 3, 3}},
      {column({5, 8}), 1, {2, 2, 1}},  // beyond every element: the last position
  };
  for (const auto& c : cases) {
    std::vector<std::int32_t> positions;
    bool dimensioned = false;
    int p = -1;
    lookupPosition(lookup, c.table, true, c.matchType, p, false, &positions, &dimensioned);
    EXPECT_TRUE(dimensioned) << c.matchType;
    EXPECT_EQ(positions, c.expected) << c.matchType;
  }
  // A line without a scalar element gives no positions at all.
  std::vector<std::int32_t> none;
  bool dimensioned = true;
  int p = -1;
  lookupPosition(lookup, column({L"a", L"b"}), true, 0, p, false, &none, &dimensioned);
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(dimensioned);
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(LookupPositionTest, ADimensionedElementRecordsError42) {
  Value& table = values.make();
  ASSERT_TRUE(table.makeArray(2, 1));
  // The kind without its payload, which is not built yet (the error that
  // records is cleared).
  table.array->at(0, 0).setKind(kind::dimArray);
  values.context.clearError(-1);
  int p = -1;
  lookupPosition(values.number(1), table, true, 0, p, false);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(values.firstError(), kErrorVectorEvaluation);
}
