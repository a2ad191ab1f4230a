/*
 * Calls OFFSET, INDIRECT, the range operator, ROW, ROWS, SINGLE and INDEX directly, on arguments
 * that carry a cell location, and checks the value, the error and the location they give. Target
 * ranges are entered in the symbol table by name, and arguments are taken in turn from a shared
 * array whose fill count is also OFFSET's argument count. The functions that compute a reference
 * answer #DYN the first time a range is met and its value on the next call, so the paired calls
 * must keep their order. The calling cell D1 decides what an intersection picks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvomod/formula/CompilerFixture.h"
#include "kelvomod/functions/lookup/RangeOperator.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/AnalysisValues.h"
#include "support/CellRange.h"
#include "support/FunctionResults.h"
#include "support/ResultText.h"

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

// A sheet behind the fake workbook: cell and range Symbols named as the
// compiler names references, and a calling cell at D1.
class RangeReferencesTest : public ::testing::Test {
 protected:
  RangeReferencesTest() : fixture(test::CompilerFixture::Host::workbook) {
    fixture.context.scratchValue = &scratch;
    // Row 1, column 4: the intersection tests below depend on this place.
    caller = &fixture.cell(L"d1", 1, 4, L"");
    fixture.context.setCurrentSymbol(caller);
  }
  // scratch is declared after fixture and so is destroyed before it. Clearing the pointer keeps
  // the context from holding a dead address while fixture is torn down.
  ~RangeReferencesTest() override { fixture.context.scratchValue = nullptr; }

  // A Symbol for the range of sheet 1 whose value is the column of numbers.
  Symbol& rangeSymbol(const std::wstring& a1, const test::RangeSpec& spec,
                      std::initializer_list<double> column) {
    // The name must be spelled as the functions look it up, in lower case with the sheet in front:
    // b4:b5 becomes s1!b4:b5.
    Symbol* s = fixture.context.symbolTable->findOrInsert(L"s1!" + a1);
    s->value.location = std::make_unique<CellLocation>();
    test::setRange(*s->value.location, spec);
    // A single number is stored as a plain number, not as a 1x1 array, so a reference to one cell
    // reads as kind::number.
    if (column.size() == 1) {
      s->value.setNumber(*column.begin());
    } else {
      // The array is one column whatever the shape of the range: a1:b2 with two numbers gets 2
      // rows and 1 column, although its location spans 2 by 2.
      s->value.makeArray(static_cast<std::int32_t>(column.size()), 1);
      std::int32_t i = 0;
      for (double x : column) s->value.array->at(i++, 0).setNumber(x);
    }
    return *s;
  }
  // A reference argument: a Value located at the range.
  Value& reference(const test::RangeSpec& spec) {
    // Takes the next of the five slots. A test that needs more has to set used back to 0 first.
    Value& v = args[used++];
    v.location = std::make_unique<CellLocation>();
    test::setRange(*v.location, spec);
    v.setNumber(0);
    return v;
  }
  Value& argument(double x) {
    Value& v = args[used++];
    // A slot may be reused after used is set back to 0, so the location of an earlier reference
    // has to go. Otherwise a plain number would still count as a reference.
    v.location.reset();
    v.setNumber(x);
    return v;
  }
  // used is passed as the argument count, so the arguments have to be set up in order before the
  // call and optional ones at the end are simply not added.
  Value* offset() { return fnOFFSET(&result, used, args, &fixture.context, &location); }

  test::CompilerFixture fixture;
  Value scratch{&fixture.context};
  Symbol* caller = nullptr;
  Value args[5] = {Value(&fixture.context), Value(&fixture.context), Value(&fixture.context),
                   Value(&fixture.context), Value(&fixture.context)};
  std::int32_t used = 0;
  Value result{&fixture.context};
  CellLocation location;
};

}  // namespace

TEST_F(RangeReferencesTest, OffsetGivesDynFirstAndTheRangeOnceItIsADependency) {
  rangeSymbol(L"b4:b5", {1, 4, 2, 5, 2}, {4, 5});
  reference({1, 5, 2, 5, 2});
  argument(0);
  argument(0);
  // A negative height counts upward from the start cell: from B5 a height of -2 covers rows 5 - 2
  // + 1 = 4 to 5. No width is passed, and the result stays in column 2.
  argument(-2);
  EXPECT_TRUE(holdsError(offset(), errorvalue::dyn));  // B4:B5 is new to the caller
  // The same arguments again: the first call made B4:B5 a dependency, so this one returns the
  // numbers stored under its name and fills in location.
  const Value* range = offset();
  ASSERT_EQ(range->kind, kind::array);
  EXPECT_EQ(range->array->rows, 2);
  EXPECT_EQ(range->array->at(1, 0).number, 5);
  EXPECT_EQ(location.row, 4);
  EXPECT_EQ(location.lastRow, 5);
  EXPECT_EQ(location.column, 2);
}

TEST_F(RangeReferencesTest, OffsetRefusesRangesOffTheSheetAndBadSizes) {
  struct Case {
    test::RangeSpec from;
    double rows, columns, height, width;
  };
  // The start cell plus offset and size must stay on the sheet: row 5 with height -10 would begin
  // at row 5 - 10 + 1 = -4, and column 2 moved by -5 is -3. 1E+300 fits no integer type, and
  // converting it to one is undefined in C++, yet the answer must still be #REF!.
  const Case cases[] = {
      {{1, 1, 1, 1, 1}, -1, 0, 1, 1},      // OFFSET(A1,-1,0)
      {{1, 5, 2, 5, 2}, 0, 0, -10, 1},     // reaches above row 1
      {{1, 5, 2, 5, 2}, 0, 0, 0, 1},       // zero height
      {{1, 5, 2, 5, 2}, 0, -5, 1, 1},      // left of column 1
      {{1, 5, 2, 5, 2}, 1E+300, 0, 1, 1},  // far beyond the last row
      {{1, 5, 2, 5, 2}, 0, 0, 1, -1E+300},
  };
  for (const Case& c : cases) {
    // Each case fills all five slots again from the first one.
    used = 0;
    reference(c.from);
    argument(c.rows);
    argument(c.columns);
    argument(c.height);
    argument(c.width);
    EXPECT_TRUE(holdsError(offset(), errorvalue::ref)) << c.rows << " " << c.height;
  }
  used = 0;
  argument(1);  // no location
  argument(0);
  argument(0);
  EXPECT_TRUE(holdsError(offset(), errorvalue::ref));
}

TEST_F(RangeReferencesTest, IndirectReadsBothStylesAndTheRangeOperatorJoinsReferences) {
  rangeSymbol(L"a1", {1, 1, 1, 1, 1}, {7});
  rangeSymbol(L"a1:b2", {1, 1, 1, 2, 2}, {1, 2});
  test::FakeWorkbookModel& book = *fixture.workbook;
  // The keys pair the lower-case text with the style, true for A1 and false for R1C1. Text "A1" is
  // found under a1. The parsed sheet is 0, meaning none was named, and the result is then located
  // on sheet 1.
  book.parsedReferences[{L"a1", true}] = {0, 1, 1, 1, 1};
  book.parsedReferences[{L"r1c1", false}] = {0, 1, 1, 1, 1};
  Value text[2] = {Value(&fixture.context), Value(&fixture.context)};
  text[0].setString(L"A1");
  EXPECT_TRUE(holdsError(fnINDIRECT(&result, 1, text, &fixture.context, &location),
                         errorvalue::dyn));
  EXPECT_TRUE(holds(fnINDIRECT(&result, 1, text, &fixture.context, &location), kind::number, 7));
  EXPECT_EQ(location.sheet, 1);  // the caller's sheet
  // A1 became a dependency through the calls above, so the other spelling of the same cell gives 7
  // at once, without #DYN.
  text[0].setString(L"R1C1");
  text[1].setBoolean(0);
  EXPECT_TRUE(holds(fnINDIRECT(&result, 2, text, &fixture.context, &location), kind::number, 7));
  // A text that parses to no reference is #REF!, and so is an argument that is not a text.
  text[0].setString(L"nowhere");
  EXPECT_TRUE(
      holdsError(fnINDIRECT(&result, 1, text, &fixture.context, &location), errorvalue::ref));
  text[0].setNumber(1);
  EXPECT_TRUE(
      holdsError(fnINDIRECT(&result, 1, text, &fixture.context, &location), errorvalue::ref));

  // A1 and B2 join to the rectangle that spans both, rows 1 to 2 and columns 1 to 2, which is
  // looked up as a1:b2.
  Value& left = reference({1, 1, 1, 1, 1});
  Value& right = reference({1, 2, 2, 2, 2});
  EXPECT_TRUE(holdsError(rangeOperator(&result, &left, &right, &fixture.context, &location),
                         errorvalue::dyn));
  const Value* joined = rangeOperator(&result, &left, &right, &fixture.context, &location);
  ASSERT_EQ(joined->kind, kind::array);
  EXPECT_EQ(location.lastRow, 2);
  EXPECT_EQ(location.lastColumn, 2);
  // References on different sheets span no common rectangle.
  Value& otherSheet = reference({2, 3, 3, 3, 3});
  EXPECT_TRUE(holdsError(rangeOperator(&result, &left, &otherSheet, &fixture.context, &location),
                         errorvalue::ref));
  // An error in an operand is passed on as it is and is not turned into #REF!.
  right.setError(errorvalue::div0);
  EXPECT_TRUE(holdsError(rangeOperator(&result, &left, &right, &fixture.context, &location),
                         errorvalue::div0));
}

// In the dimension analysis the operator answers the union of its
// operands' dimension lists before it looks at their locations.
TEST_F(RangeReferencesTest, TheRangeOperatorOpensWithTheTwoOperandAnalysis) {
  const Dimension a{1, 0, 2}, b{2, 0, 3};
  Value& left = reference({1, 1, 1, 1, 1});
  Value right{&fixture.context};
  ASSERT_TRUE(test::makeDimensionList(left, {&b}));
  ASSERT_TRUE(test::makeDimensionList(right, {&a}));
  // The mode selects the analysis. It is set back to empty right after the call so that later work
  // on the context evaluates normally.
  fixture.context.evalMode = kind::dimensionList;
  const Value* joined = rangeOperator(&result, &left, &right, &fixture.context, &location);
  fixture.context.evalMode = kind::empty;
  // The union keeps the order of the operands, the left one's dimension 2 before the right one's
  // 1, and is not sorted by id.
  EXPECT_EQ(test::dimensionIdsOf(joined), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(RangeReferencesTest, RowNamesEveryRowOfItsReference) {
  EXPECT_TRUE(holds(fnROW(&result, 0, args, &fixture.context), kind::integer, 1));  // D1
  // One row gives a single integer however many columns the reference spans; several rows give a
  // column, here {7;8;9}. A number without a location gives 0.
  Value& oneRow = reference({1, 7, 2, 7, 4});
  EXPECT_TRUE(holds(fnROW(&result, 1, &oneRow, &fixture.context), kind::integer, 7));
  Value& rows = reference({1, 7, 2, 9, 2});
  EXPECT_EQ(test::resultText(*fnROW(&result, 1, &rows, &fixture.context)), L"{7;8;9}");
  EXPECT_TRUE(holds(fnROWS(&result, &rows, &fixture.context), kind::integer, 3));
  Value& number = argument(3);
  EXPECT_TRUE(holds(fnROW(&result, 1, &number, &fixture.context), kind::integer, 0));
}

namespace {

// A located row or column of numbers as an argument.
void locatedLine(Value& v, const test::RangeSpec& spec, std::initializer_list<double> numbers) {
  // The count of numbers has to match the length of the range, which is not checked here. A failed
  // ASSERT_TRUE leaves only this helper, and the calling test goes on.
  const auto n = static_cast<std::int32_t>(numbers.size());
  // A range within one row becomes a row array, and a longer one a column.
  const bool row = spec.row == spec.lastRow;
  ASSERT_TRUE(v.makeArray(row ? 1 : n, row ? n : 1));  // may drop an old location
  v.location = std::make_unique<CellLocation>();
  test::setRange(*v.location, spec);
  std::int32_t i = 0;
  for (double x : numbers) (row ? v.array->at(0, i) : v.array->at(i, 0)).setNumber(x), ++i;
}

}  // namespace

TEST_F(RangeReferencesTest, SingleIntersectsTheCallingCell) {
  Value& x = args[0];
  // D1 lies in column 4, so the fourth element is taken.
  locatedLine(x, {1, 1, 1, 1, 6}, {1, 2, 3, 4, 5, 6});  // A1:F1 seen from D1
  EXPECT_TRUE(holds(fnSINGLE(&result, &x), kind::number, 4));
  locatedLine(x, {1, 2, 1, 5, 1}, {1, 2, 3, 4});  // A2:A5: row 1 lies outside
  EXPECT_TRUE(holdsError(fnSINGLE(&result, &x), errorvalue::value));
  ASSERT_TRUE(x.makeArray(2, 2));
  x.location = std::make_unique<CellLocation>();
  test::setRange(*x.location, {1, 1, 1, 2, 2});  // A1:B2
  EXPECT_TRUE(holdsError(fnSINGLE(&result, &x), errorvalue::value));  // two-dimensional
  // Without a location there is nothing to intersect, and the first element is the answer.
  x.location.reset();
  x.array->at(0, 0).setNumber(9);
  EXPECT_TRUE(holds(fnSINGLE(&result, &x), kind::number, 9));  // an array constant
  x.setNumber(3);
  EXPECT_EQ(fnSINGLE(&result, &x), &x);  // no array: unchanged
}

TEST_F(RangeReferencesTest, IndexTakesTheNumberThatTheCallingCellIntersects) {
  ASSERT_TRUE(args[0].makeArray(3, 1));
  for (std::int32_t i = 0; i < 3; ++i) args[0].array->at(i, 0).setNumber(10 * (i + 1));
  // The intersection turns the index array into its fourth element, 2, and INDEX then returns the
  // second of 10, 20, 30.
  locatedLine(args[1], {1, 1, 1, 1, 6}, {1, 1, 1, 2, 3, 3});  // D1 reads 2
  EXPECT_TRUE(holds(fnINDEX(&result, 2, args, &fixture.context, &location), kind::number, 20));
  locatedLine(args[1], {1, 2, 4, 5, 4}, {1, 2, 3, 3});  // D2:D5 misses row 1
  EXPECT_TRUE(holdsError(fnINDEX(&result, 2, args, &fixture.context, &location),
                         errorvalue::value));
  // The columns would cover D1 and every element is 2, so the sheet alone makes this an error.
  locatedLine(args[1], {2, 1, 1, 1, 6}, {2, 2, 2, 2, 2, 2});  // another sheet
  EXPECT_TRUE(holdsError(fnINDEX(&result, 2, args, &fixture.context, &location),
                         errorvalue::value));
}
