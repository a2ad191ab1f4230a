/*
 * Checks the functions that take, stack, wrap, flatten and transpose arrays and those that trim
 * blank edges. The formula table goes through expectShapes, which compares either an error or the
 * size and each number of the result. Direct calls cover arrays too long to be laid out as one
 * row, a calling cell near the last row, and blank elements. These calls share one result value
 * within a test, so each answer is checked before the next call.
 */
#include "kelvomod/functions/lookup/ArrayShapingFunctions.h"
#include "kelvomod/functions/lookup/TrimRangeFunctions.h"

#include "kelvomod/formula/CompilerFixture.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace kelvo;
using test::holdsError;

namespace {

// A formula and its result: the numbers of an array row by row (#N/A as
// the error code), or an error value.
struct ShapeCase {
  const wchar_t* formula;
  std::int32_t rows;
  std::int32_t columns;
  std::vector<double> numbers;  // empty when error is set
  ErrorValueCode error = 0;
};

constexpr double kPadNa = errorvalue::na;

std::string shapeFormulaText(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

void expectShapes(std::initializer_list<ShapeCase> cases) {
  for (const ShapeCase& c : cases) {
    FormulaEvaluation f(c.formula);
    ASSERT_TRUE(f.compiled()) << shapeFormulaText(c.formula);
    const Value& v = f.value();
    // A code of 0 means that an array is expected. For an error case the size and numbers are not
    // looked at.
    if (c.error) {
      EXPECT_TRUE(holdsError(&v, c.error)) << shapeFormulaText(c.formula);
      continue;
    }
    ASSERT_EQ(v.kind, kind::array) << test::describe(v) << " for " << shapeFormulaText(c.formula);
    // The assertions leave the function on a mismatch. The loop below needs this, as it indexes
    // the result by the expected size.
    ASSERT_EQ(v.array->rows, c.rows) << shapeFormulaText(c.formula);
    ASSERT_EQ(v.array->columns, c.columns) << shapeFormulaText(c.formula);
    for (std::int32_t i = 0; i < c.rows * c.columns; ++i) {
      // Turns the running index into a row and a column: with 3 columns, i = 5 is row 1, column 2.
      const Value& e = v.array->at(i / c.columns, i % c.columns);
      const double expected = c.numbers[static_cast<std::size_t>(i)];
      // An error element carries its code in number, so padding can be compared with kPadNa like
      // any other number.
      const double got = e.kind == kind::error ? static_cast<double>(errorValueFromNumber(e.number))
                                               : e.number;
      EXPECT_EQ(got, expected) << shapeFormulaText(c.formula) << " element " << i;
    }
  }
}

}  // namespace

// TAKE with a count above the size takes all lines, even for 1E+300, and a count that is 0 or
// empty is #CALC!. Wrapping five values into columns of 2 gives 1,2 then 3,4 then 5 and a pad,
// which reads row by row as 1, 3, 5, 2, 4, #N/A. A wrap count above the number of values gives one
// line without padding. TOCOL with 2 leaves errors out, and TRUE as its third argument reads down
// the columns.
TEST(ArrayShapingFunctions, TakeStackWrapAndFlatten) {
  expectShapes({
      {L"TAKE({1,2;3,4;5,6},10,-1)", 3, 1, {2, 4, 6}},
      {L"TAKE({1,2;3,4;5,6},-2)", 2, 2, {3, 4, 5, 6}},
      {L"TAKE({1,2},1E+300,-1E+300)", 1, 2, {1, 2}},
      {L"TAKE({1,2},0)", 0, 0, {}, errorvalue::calc},
      {L"TAKE({1,2},1,)", 0, 0, {}, errorvalue::calc},
      {L"TAKE({1,2},{1,2})", 0, 0, {}, errorvalue::value},
      {L"HSTACK({1;2},5)", 2, 2, {1, 5, 2, kPadNa}},
      {L"VSTACK({1,2},5)", 2, 2, {1, 2, 5, kPadNa}},
      {L"WRAPCOLS({1;2;3;4;5},2)", 2, 3, {1, 3, 5, 2, 4, kPadNa}},
      {L"WRAPROWS({1,2,3,4,5},2,0)", 3, 2, {1, 2, 3, 4, 5, 0}},
      {L"WRAPCOLS({1;2;3},1E+300)", 3, 1, {1, 2, 3}},
      {L"WRAPCOLS({1;2;3},0)", 0, 0, {}, errorvalue::num},
      {L"WRAPCOLS({1,2,3},2)", 0, 0, {}, errorvalue::value},
      {L"WRAPCOLS({1;2},2,1/0)", 0, 0, {}, errorvalue::div0},
      {L"TOCOL({1,2;3,4},0,TRUE)", 4, 1, {1, 3, 2, 4}},
      {L"TOROW({1,2;3,4})", 1, 4, {1, 2, 3, 4}},
      {L"TOCOL({1,2;3,4},4)", 0, 0, {}, errorvalue::value},
      {L"TOCOL({1,2;3,4},-1)", 0, 0, {}, errorvalue::value},
      {L"TOCOL({1,#N/A;3,4},2)", 3, 1, {1, 3, 4}},
      {L"TRANSPOSE({1,2,3})", 3, 1, {1, 2, 3}},
  });
}

// Laid out as one row, the 40,000 elements need more than the 16,384 columns of a sheet. The first
// two refusals are also checked for the error recorded beside #VALUE!.
TEST(ArrayShapingFunctions, ResultsBeyondTheColumnCountAreRefused) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[2] = {Value(&context), Value(&context)};
  ASSERT_TRUE(args[0].makeArray(40000, 1));
  for (std::int32_t i = 0; i < 40000; ++i) args[0].array->at(i, 0).setNumber(i);
  Value result(&context);
  EXPECT_TRUE(holdsError(fnTOROW(&result, 1, args, &context), errorvalue::value));
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  // Cleared so that the next check sees the error of its own call and not this one.
  context.clearError(-1);
  EXPECT_TRUE(holdsError(fnTRANSPOSE(&result, &args[0], &context), errorvalue::value));
  EXPECT_EQ(context.errorCode, kErrorNotEnoughMemory);
  context.clearError(-1);
  args[1].setNumber(1);  // 40,000 columns of one row
  ASSERT_TRUE(args[0].makeArray(40000, 1));
  EXPECT_TRUE(holdsError(fnWRAPCOLS(&result, 2, args, &context), errorvalue::value));
}

TEST(ArrayShapingFunctions, SpillsPastTheSheetGiveNum) {
  test::CompilerFixture fixture;
  Value scratch(&fixture.context);
  fixture.context.scratchValue = &scratch;
  Symbol& caller = fixture.cell(L"a1048570", 1048570, 1, L"");
  fixture.context.setCurrentSymbol(&caller);
  Value args[1] = {Value(&fixture.context)};
  // As a column the ten elements would run from row 1048570 to 1048579, past the last row 1048576.
  // As a row they need only ten columns, so the same array succeeds with TOROW.
  ASSERT_TRUE(args[0].makeArray(2, 5));
  Value result(&fixture.context);
  EXPECT_TRUE(holdsError(fnTOCOL(&result, 1, args, &fixture.context), errorvalue::num));
  EXPECT_EQ(fnTOROW(&result, 1, args, &fixture.context)->kind, kind::array);
  // The context outlives the local scratch value and must let go of it first.
  fixture.context.scratchValue = nullptr;
}

TEST(ArrayShapingFunctions, TrimRangeDropsBlankEdgeLines) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[3] = {Value(&context), Value(&context), Value(&context)};
  ASSERT_TRUE(args[0].makeArray(4, 4));  // used part B2:C3
  // Elements that are not set count as blank, so only rows 1 and 2 and columns 1 and 2, counted
  // from 0, are in use.
  args[0].array->at(1, 1).setNumber(1);
  args[0].array->at(2, 2).setNumber(4);
  Value result(&context);
  // Without trim codes both ends are cut in both directions, and the 4 moves from (2, 2) to (1,
  // 1).
  const Value* both = fnTRIMRANGE(&result, 1, args, &context);
  ASSERT_EQ(both->kind, kind::array);
  EXPECT_EQ(both->array->rows, 2);
  EXPECT_EQ(both->array->columns, 2);
  EXPECT_EQ(both->array->at(1, 1).number, 4);
  // Code 1 cuts only the leading blank lines, so the last row and column stay and the size is 3 by
  // 3.
  const Value* leading = fnTRO_EDGE(&result, &args[0], 1, 1, &context);
  ASSERT_EQ(leading->kind, kind::array);
  EXPECT_EQ(leading->array->rows, 3);
  EXPECT_EQ(leading->array->columns, 3);
  args[1].setInteger(2);  // trailing rows only, columns untouched
  args[2].setInteger(0);
  const Value* trailing = fnTRIMRANGE(&result, 3, args, &context);
  ASSERT_EQ(trailing->kind, kind::array);
  EXPECT_EQ(trailing->array->rows, 3);
  EXPECT_EQ(trailing->array->columns, 4);
  args[1].setNumber(2);  // a computed number is no trim code
  EXPECT_TRUE(holdsError(fnTRIMRANGE(&result, 2, args, &context), errorvalue::value));
  // The right kind is not enough: 4 is refused although it is an integer.
  args[1].setInteger(4);
  EXPECT_TRUE(holdsError(fnTRIMRANGE(&result, 2, args, &context), errorvalue::value));
  // With every element blank no line is left to keep, which is #REF!, and a single empty value is
  // treated the same way.
  ASSERT_TRUE(args[0].makeArray(3, 3));
  for (std::int32_t i = 0; i < 9; ++i) args[0].array->at(i / 3, i % 3).setKind(kind::empty);
  EXPECT_TRUE(holdsError(fnTRIMRANGE(&result, 1, args, &context), errorvalue::ref));
  args[0].setKind(kind::empty);
  EXPECT_TRUE(holdsError(fnTRIMRANGE(&result, 1, args, &context), errorvalue::ref));
}
