#include "kelvomod/functions/lookup/SortFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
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
      for (std::int32_t j = 0; j < v.array->columns; ++j) got.push_back(elementText(v.array->at(i, j)));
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
