/*
 * Checks the order and the errors of SORT, UNIQUE and SORTBY. Most cases are formulas that are
 * compiled, evaluated and compared element by element through one shared helper. Where located
 * ranges or empty elements matter, the arguments are built by hand and the functions are called
 * directly. Elements are compared as text, with texts in quotes, so the number 10 and the text
 * "10" stay distinct.
 */
#include "kelvomod/functions/lookup/SortFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using test::holdsError;

namespace {

// A formula and its result: the elements of an array row by row, written
// as the example host writes them (texts quoted), or an error value.
struct SortCase {
  const wchar_t* formula;
  // Only the rows are given; the columns follow from the element count, so 6 elements in 3 rows
  // are 2 columns.
  std::int32_t rows;
  std::vector<std::wstring> elements;  // empty when error is set
  // 0 means that an array is expected.
  ErrorValueCode error = 0;
};

// Narrows one character at a time for the failure messages, which is enough because the formulas
// are plain ASCII.
std::string sortFormulaText(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

std::wstring elementText(const Value& e) {
  if (e.kind == kind::text) return L"\"" + e.text + L"\"";
  std::wstring out;
  // Truth values come out in lower case, as in false, and an empty element as an empty string
  // without quotes.
  e.toText(out, true);
  return out;
}

void expectSorted(std::initializer_list<SortCase> cases) {
  for (const SortCase& c : cases) {
    FormulaEvaluation f(c.formula);
    // A failed ASSERT returns from this helper, so the rest of the list is not run.
    ASSERT_TRUE(f.compiled()) << sortFormulaText(c.formula);
    const Value& v = f.value();
    // An error case ends here, because there is no array to read.
    if (c.error) {
      EXPECT_TRUE(holdsError(&v, c.error)) << sortFormulaText(c.formula);
      continue;
    }
    ASSERT_EQ(v.kind, kind::array) << test::describe(v) << " for " << sortFormulaText(c.formula);
    ASSERT_EQ(v.array->rows, c.rows) << sortFormulaText(c.formula);
    std::vector<std::wstring> got;
    for (std::int32_t i = 0; i < v.array->rows; ++i)
      for (std::int32_t j = 0; j < v.array->columns; ++j)
        got.push_back(elementText(v.array->at(i, j)));
    EXPECT_EQ(got, c.elements) << sortFormulaText(c.formula);
  }
}

}  // namespace

// Numbers by value, then texts without case, then truth values, then
// errors; empty elements last both ways.
TEST(SortFunctions, SortOrdersNumbersByValueBeforeTextsLogicalsAndErrors) {
  // Whole rows move with their key: {3,1;1,2;2,3} by column 2 keeps 3 beside 1. With FALSE as
  // fourth argument columns move instead: the first row 3,1,2 becomes 1,2,3 and takes 9,8,7 along
  // as 8,7,9. An order other than 1 or -1 is #NUM!, while an index that is left out or beyond the
  // last column is #REF!.
  expectSorted({
      {L"SORT({10;9;100})", 3, {L"9", L"10", L"100"}},
      {L"SORT({10;9})", 2, {L"9", L"10"}},
      {L"SORT({52;17;88;41;17;63;29;75;8;94})", 10,
       {L"8", L"17", L"17", L"29", L"41", L"52", L"63", L"75", L"88", L"94"}},
      {L"SORT({-1.5;2;-3;0.25})", 4, {L"-3", L"-1.5", L"0.25", L"2"}},
      {L"SORT({10;9;100},1,-1)", 3, {L"100", L"10", L"9"}},
      {L"SORT({\"banana\";\"Apple\";\"cherry\";\"apple2\"})", 4,
       {L"\"Apple\"", L"\"apple2\"", L"\"banana\"", L"\"cherry\""}},
      {L"SORT({\"banana\";\"Apple\";\"cherry\"},1,-1)", 3,
       {L"\"cherry\"", L"\"banana\"", L"\"Apple\""}},
      {L"SORT({\"b\";TRUE;#N/A;10;\"A\";FALSE;#DIV/0!;9})", 8,
       {L"9", L"10", L"\"A\"", L"\"b\"", L"false", L"true", L"#DIV/0!", L"#N/A"}},
      {L"SORT({\"b\";TRUE;#N/A;10;\"A\";FALSE;#DIV/0!;9},1,-1)", 8,
       {L"#N/A", L"#DIV/0!", L"true", L"false", L"\"b\"", L"\"A\"", L"10", L"9"}},
      // A text of digits is a text: after every number.
      {L"SORT(VSTACK(\"5\",100,\"10\",2))", 4, {L"2", L"100", L"\"10\"", L"\"5\""}},
      {L"SORT({\"b\";\"A\";\"c\"})", 3, {L"\"A\"", L"\"b\"", L"\"c\""}},
      {L"SORT({TRUE;FALSE})", 2, {L"false", L"true"}},
      {L"SORT({3,1;1,2;2,3},1,-1)", 3, {L"3", L"1", L"2", L"3", L"1", L"2"}},
      {L"SORT({3,1;1,2;2,3},2)", 3, {L"3", L"1", L"1", L"2", L"2", L"3"}},
      {L"SORT({3,1,2;9,8,7},1,1,FALSE)", 2, {L"1", L"2", L"3", L"8", L"7", L"9"}},
      {L"SORT({3;1;2},1,2)", 0, {}, errorvalue::num},
      {L"SORT({1,2;3,4},,-1)", 0, {}, errorvalue::ref},
      {L"SORT({1,2;3,4},3)", 0, {}, errorvalue::ref},
      {L"SORT({1;2},{1,2})", 0, {}, errorvalue::value},
      {L"SORT({1;2},1/0)", 0, {}, errorvalue::div0},
  });
}

TEST(SortFunctions, UniqueKeepsItemsByTheirFirstElement) {
  // Only the first element of an item counts, so x,3 is dropped as a repeat of x,1. The third
  // argument keeps items that occur exactly once, which leaves y, or #CALC! when none is left. The
  // number 1 equals the text "1", but "a" and "A" differ. FALSE as second argument compares
  // columns.
  expectSorted({
      {L"UNIQUE({\"x\",1;\"y\",2;\"x\",3})", 2, {L"\"x\"", L"1", L"\"y\"", L"2"}},
      {L"UNIQUE({\"x\",1;\"y\",2;\"x\",3},TRUE,TRUE)", 1, {L"\"y\"", L"2"}},
      {L"UNIQUE({1;\"1\"})", 1, {L"1"}},
      {L"UNIQUE({\"a\";\"A\";\"a\"})", 2, {L"\"a\"", L"\"A\""}},
      {L"UNIQUE({1,1,2},FALSE)", 1, {L"1", L"2"}},
      {L"UNIQUE({1;1},TRUE,TRUE)", 0, {}, errorvalue::calc},
  });
}

namespace {

// A located range of sheet 1 as an argument: rows and columns 1-based.
void locateSortArgument(Value& v, std::int32_t row, std::int16_t column, std::int32_t lastRow,
                        std::int16_t lastColumn) {
  // Call this after makeArray, which may drop a location. The last row and column belong to the
  // range.
  v.location = std::make_unique<CellLocation>();
  v.location->sheet = 1;
  v.location->row = row;
  v.location->column = column;
  v.location->lastRow = lastRow;
  v.location->lastColumn = lastColumn;
}

}  // namespace

// A by range is read for its own values wherever it lies: inside the
// array, beside it, or without a place at all.
TEST(SortFunctions, SortbyKeysAreTheValuesOfItsByRanges) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[5] = {Value(&context), Value(&context), Value(&context), Value(&context),
                   Value(&context)};
  // A2:C5: the rows (1,b,3), (2,a,9), (3,b,1), (4,a,5).
  ASSERT_TRUE(args[0].makeArray(4, 3));
  const double first[] = {1, 2, 3, 4};
  const wchar_t* second[] = {L"b", L"a", L"b", L"a"};
  const double third[] = {3, 9, 1, 5};
  // The two by ranges hold copies of the array's second and third columns.
  ASSERT_TRUE(args[1].makeArray(4, 1));
  ASSERT_TRUE(args[3].makeArray(4, 1));
  for (std::int32_t i = 0; i < 4; ++i) {
    args[0].array->at(i, 0).setNumber(first[i]);
    args[0].array->at(i, 1).setString(second[i]);
    args[0].array->at(i, 2).setNumber(third[i]);
    args[1].array->at(i, 0).setString(second[i]);
    args[3].array->at(i, 0).setNumber(third[i]);
  }
  locateSortArgument(args[0], 2, 1, 5, 3);
  locateSortArgument(args[1], 2, 2, 5, 2);  // B2:B5
  args[2].setInteger(1);
  locateSortArgument(args[3], 2, 3, 5, 3);  // C2:C5 re-sorts the runs of equal B
  args[4].setInteger(-1);
  Value result(&context);
  // The first column numbers the rows 1 to 4, so it shows the new order by itself.
  const auto firstColumn = [](const Value* sorted) {
    std::vector<double> column;
    for (std::int32_t i = 0; i < sorted->array->rows; ++i)
      column.push_back(sorted->array->at(i, 0).number);
    return column;
  };
  // B ascending puts the a rows 2 and 4 before the b rows 1 and 3. Within each run C descends, 9
  // before 5 and 3 before 1, which gives 2, 4, 1, 3.
  const Value* sorted = fnSORTBY(&result, 5, args, &context);
  ASSERT_EQ(sorted->kind, kind::array);
  EXPECT_EQ(firstColumn(sorted), (std::vector<double>{2, 4, 1, 3}));
  // With four arguments the second by range has no order after it, which is an error, while a
  // single by range may go without one, as below.
  EXPECT_TRUE(holdsError(fnSORTBY(&result, 4, args, &context), errorvalue::value));
  // D2:D5 beside the array, holding 7, 5, 8, 6.
  const double beside[] = {7, 5, 8, 6};
  // The slot of the first by range is reused, and its texts become numbers. In ascending order 5,
  // 6, 7, 8 belong to rows 2, 4, 1, 3, so the expected order is the same as before.
  for (std::int32_t i = 0; i < 4; ++i) args[1].array->at(i, 0).setNumber(beside[i]);
  locateSortArgument(args[1], 2, 4, 5, 4);
  sorted = fnSORTBY(&result, 2, args, &context);
  ASSERT_EQ(sorted->kind, kind::array);
  EXPECT_EQ(firstColumn(sorted), (std::vector<double>{2, 4, 1, 3}));
  // The same keys without a location must give the same order.
  args[1].location.reset();
  sorted = fnSORTBY(&result, 2, args, &context);
  ASSERT_EQ(sorted->kind, kind::array);
  EXPECT_EQ(firstColumn(sorted), (std::vector<double>{2, 4, 1, 3}));
}

// The by arrays choose rows or columns by their shape; one of another
// shape is #REF!.
TEST(SortFunctions, SortbyTakesByArraysOfTheArraysLength) {
  // Keys 3, 1, 2 put b first, then c, then a. With two keys, z leads with 1, and the tie of x and
  // y at 2 is settled by 3 before 1 in descending order. In the 2x2 case both by arrays fit in
  // length, but one runs down and the other across, and mixing them is #REF!. An order of 0 is
  // #VALUE!.
  expectSorted({
      {L"SORTBY({\"a\";\"b\";\"c\"},{3;1;2})", 3, {L"\"b\"", L"\"c\"", L"\"a\""}},
      {L"SORTBY({\"a\";\"b\";\"c\"},{3;1;2},-1)", 3, {L"\"a\"", L"\"c\"", L"\"b\""}},
      {L"SORTBY({\"a\",\"b\",\"c\"},{3,1,2})", 1, {L"\"b\"", L"\"c\"", L"\"a\""}},
      {L"SORTBY({\"x\",1;\"y\",2;\"z\",3},{2;2;1},1,{3;1;2},-1)",
       3,
       {L"\"z\"", L"3", L"\"x\"", L"1", L"\"y\"", L"2"}},
      {L"SORTBY({1;2;3},{1;2})", 0, {}, errorvalue::ref},
      {L"SORTBY({1;2},{1,2;3,4})", 0, {}, errorvalue::ref},
      {L"SORTBY({1,2;3,4},{1;2},1,{1,2},1)", 0, {}, errorvalue::ref},
      {L"SORTBY({1;2;3},{3;2;1},0)", 0, {}, errorvalue::value},
  });
}

// Empty elements go last, ascending and descending; SORTBY's keys order
// numbers by value.
TEST(SortFunctions, EmptyKeysGoLastAndSortbyOrdersNumbersByValue) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value result(&context);
  Value sortArgs[3] = {Value(&context), Value(&context), Value(&context)};
  // Elements 1 and 4 are never set and so stay empty.
  ASSERT_TRUE(sortArgs[0].makeArray(5, 1));
  sortArgs[0].array->at(0, 0).setNumber(3);
  sortArgs[0].array->at(2, 0).setString(L"a");
  sortArgs[0].array->at(3, 0).setNumber(1);
  sortArgs[1].setInteger(1);
  const auto column = [](const Value* v) {
    std::vector<std::wstring> got;
    for (std::int32_t i = 0; i < v->array->rows; ++i) got.push_back(elementText(v->array->at(i, 0)));
    return got;
  };
  // Descending order reverses the filled elements only, and the two empty ones stay at the end.
  for (const auto& [order, expected] :
       {std::pair{1, std::vector<std::wstring>{L"1", L"3", L"\"a\"", L"", L""}},
        std::pair{-1, std::vector<std::wstring>{L"\"a\"", L"3", L"1", L"", L""}}}) {
    sortArgs[2].setInteger(order);
    const Value* sorted = fnSORT(&result, 3, sortArgs, &context);
    ASSERT_EQ(sorted->kind, kind::array);
    EXPECT_EQ(column(sorted), expected) << order;
    // The last element must really be empty in the result, not just print as nothing.
    EXPECT_EQ(sorted->array->at(4, 0).kind, kind::empty);
  }
  // A1:B3: the rows (x,10), (y,9), (z,100), sorted by B1:B3.
  Value args[3] = {Value(&context), Value(&context), Value(&context)};
  ASSERT_TRUE(args[0].makeArray(3, 2));
  ASSERT_TRUE(args[1].makeArray(3, 1));
  const wchar_t* names[] = {L"x", L"y", L"z"};
  // Compared as texts, 100 would come between 10 and 9; by value the ascending order is 9, 10,
  // 100, which is y, x, z.
  const double keys[] = {10, 9, 100};
  for (std::int32_t i = 0; i < 3; ++i) {
    args[0].array->at(i, 0).setString(names[i]);
    args[0].array->at(i, 1).setNumber(keys[i]);
    args[1].array->at(i, 0).setNumber(keys[i]);
  }
  locateSortArgument(args[0], 1, 1, 3, 2);
  locateSortArgument(args[1], 1, 2, 3, 2);
  for (const auto& [order, expected] :
       {std::pair{1, std::vector<std::wstring>{L"\"y\"", L"\"x\"", L"\"z\""}},
        std::pair{-1, std::vector<std::wstring>{L"\"z\"", L"\"x\"", L"\"y\""}}}) {
    args[2].setInteger(order);
    const Value* sorted = fnSORTBY(&result, 3, args, &context);
    ASSERT_EQ(sorted->kind, kind::array);
    // column reads the first column of the result, so it is the names that show how the rows
    // moved.
    EXPECT_EQ(column(sorted), expected) << order;
  }
}
