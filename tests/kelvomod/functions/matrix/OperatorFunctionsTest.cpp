/*
 * Evaluates ROWOP, COLOP and MATOP formulas from their text and checks the finished value. One
 * table holds formulas that give arrays, compared by shape and then by element; the other holds
 * refused ones, which must give #N/A and also leave an error code in the evaluation.
 */
#include "kelvomod/functions/matrix/OperatorFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

struct OperatorCase {
  const wchar_t* formula;
  std::int32_t rows;
  std::int32_t columns;
  std::vector<double> numbers;  // booleans as 0 and 1
};

std::string operatorFormulaText(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

TEST(OperatorFunctions, FoldsAndGeneralisedProducts) {
  // ROWOP folds down the columns into one row, COLOP along the rows into one column. MATOP pairs
  // elements with its first operator and folds with the second: "max" and "*" over {1,2} and {2;3}
  // give max(1,2) x max(2,3) = 6.
  const OperatorCase cases[] = {
      {L"ROWOP({1,2;3,4},\"SUM\")", 1, 2, {4, 6}},
      {L"COLOP({1,2;3,4},\"ave\")", 2, 1, {1.5, 3.5}},
      {L"ROWOP({1,2;3,4},\"max\")", 1, 2, {3, 4}},
      {L"COLOP({1,5;3,4},\"min\")", 2, 1, {1, 3}},
      {L"ROWOP({1,2;3,4},\"prod\")", 1, 2, {3, 8}},
      {L"ROWOP({TRUE,TRUE;FALSE,TRUE},\"and\")", 1, 2, {0, 1}},
      {L"MATOP({1,2;3,4},\"*\",\"+\",{1;1})", 2, 1, {3, 7}},
      {L"MATOP({1,2;3,4},\"max\",\"*\",{2;3})", 2, 1, {6, 12}},
      {L"MATOP({1,2;3,4},\"=\",\"and\",{1;2})", 2, 1, {1, 0}},
  };
  for (const OperatorCase& c : cases) {
    FormulaEvaluation f(c.formula);
    const std::string where = " for " + operatorFormulaText(c.formula);
    ASSERT_TRUE(f.compiled()) << where;
    const Value& v = f.value();
    ASSERT_EQ(v.kind, kind::array) << test::describe(v) << where;
    ASSERT_EQ(v.array->rows, c.rows) << where;
    ASSERT_EQ(v.array->columns, c.columns) << where;
    // The expected numbers run row by row, and the shape checks above keep the indices within the
    // array.
    for (std::int32_t i = 0; i < c.rows * c.columns; ++i)
      EXPECT_EQ(v.array->at(i / c.columns, i % c.columns).number,
                c.numbers[static_cast<std::size_t>(i)])
          << where << " element " << i;
  }
}

TEST(OperatorFunctions, RefusalsRecordTheirErrorAndGiveNA) {
  // The comparison "=" is refused with "+" as its fold, though the table above accepts it with
  // "and".
  const std::pair<const wchar_t*, ErrorCode> refusals[] = {
      {L"COLOP({1,2;3,4},\"xor\")", 84},
      {L"COLOP({1,2;3,4},\"-\")", 84},
      {L"ROWOP(5,\"+\")", 84},
      {L"MATOP({1,2;3,4},\"=\",\"+\",{1;1})", 83},
      {L"MATOP({1,2;3,4},\"*\",\"+\",{1,1})", 83},
  };
  for (const auto& [formula, code] : refusals) {
    FormulaEvaluation f(formula);
    EXPECT_TRUE(test::holdsError(&f.value(), errorvalue::na)) << operatorFormulaText(formula);
    EXPECT_EQ(f.error(), code) << operatorFormulaText(formula);
  }
}

}  // namespace
