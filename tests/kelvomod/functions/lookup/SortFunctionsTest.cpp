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
  std::int32_t rows;
  std::vector<std::wstring> elements;  // empty when error is set
  ErrorValueCode error = 0;
};

std::string sortFormulaText(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

std::wstring elementText(const Value& e) {
  if (e.kind == kind::text) return L"\"" + e.text + L"\"";
  std::wstring out;
  e.toText(out, true);
  return out;
}

void expectSorted(std::initializer_list<SortCase> cases) {
  for (const SortCase& c : cases) {
    FormulaEvaluation f(c.formula);
    ASSERT_TRUE(f.compiled()) << sortFormulaText(c.formula);
    const Value& v = f.value();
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

TEST(SortFunctions, SortOrdersItemsByTheirTextKeys) {
  expectSorted({
      {L"SORT({10;9;100})", 3, {L"10", L"100", L"9"}},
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
  v.location = std::make_unique<CellLocation>();
  v.location->sheet = 1;
  v.location->row = row;
  v.location->column = column;
  v.location->lastRow = lastRow;
  v.location->lastColumn = lastColumn;
}

}  // namespace

TEST(SortFunctions, SortbyKeysAreLinesOfTheArrayItself) {
  test::RuntimeValues values;
  Context& context = values.context;
  Value args[5] = {Value(&context), Value(&context), Value(&context), Value(&context),
                   Value(&context)};
  // A2:C5: the rows (1,b,3), (2,a,9), (3,b,1), (4,a,5).
  ASSERT_TRUE(args[0].makeArray(4, 3));
  const double first[] = {1, 2, 3, 4};
  const wchar_t* second[] = {L"b", L"a", L"b", L"a"};
  const double third[] = {3, 9, 1, 5};
  for (std::int32_t i = 0; i < 4; ++i) {
    args[0].array->at(i, 0).setNumber(first[i]);
    args[0].array->at(i, 1).setString(second[i]);
    args[0].array->at(i, 2).setNumber(third[i]);
  }
  locateSortArgument(args[0], 2, 1, 5, 3);
  locateSortArgument(args[1], 2, 2, 5, 2);  // B2:B5
  args[2].setInteger(1);
  locateSortArgument(args[3], 2, 3, 5, 3);  // C2:C5 re-sorts the runs of equal B
  args[4].setInteger(-1);
  Value result(&context);
  const Value* sorted = fnSORTBY(&result, 5, args, &context);
  ASSERT_EQ(sorted->kind, kind::array);
  std::vector<double> firstColumn;
  for (std::int32_t i = 0; i < 4; ++i) firstColumn.push_back(sorted->array->at(i, 0).number);
  EXPECT_EQ(firstColumn, (std::vector<double>{2, 4, 1, 3}));
  EXPECT_TRUE(holdsError(fnSORTBY(&result, 4, args, &context), errorvalue::value));
  locateSortArgument(args[1], 2, 4, 5, 4);  // D2:D5 lies outside the array
  EXPECT_TRUE(holdsError(fnSORTBY(&result, 2, args, &context), errorvalue::ref));
  args[1].location.reset();
  EXPECT_TRUE(holdsError(fnSORTBY(&result, 2, args, &context), errorvalue::ref));
}
