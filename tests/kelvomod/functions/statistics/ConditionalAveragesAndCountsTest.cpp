#include "kelvomod/functions/statistics/ConditionalAveragesAndCounts.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

std::string narrowConditional(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

// The evaluator lifts AVERAGEIF and COUNTIF given arrays: their result is
// a 1 x 1 array, whose element is read.
const Value* liftedResult(const Value& v) {
  if (v.kind == kind::array && v.array && v.array->rows == 1 && v.array->columns == 1)
    return &v.array->at(0, 0);
  return &v;
}

}  // namespace

TEST(ConditionalAveragesAndCounts, AveragesOverTheMatchingCells) {
  const struct {
    const wchar_t* formula;
    test::Outcome expected;
  } cases[] = {
      {L"AVERAGEIF({1,2,3},\">1\")", num(2.5)},
      {L"AVERAGEIF({1,2,3},\">5\")", err(errorvalue::div0)},
      // The average range narrows the shape; a scalar one to the top-left cell.
      {L"AVERAGEIF({1,2,3,4},\">0\",{10,20})", num(15)},
      {L"AVERAGEIF({1,2,3},\">0\",10)", num(10)},
      {L"AVERAGEIF({-1,2,3},\">0\",10)", err(errorvalue::div0)},
      {L"AVERAGEIF({1,2},\">0\",{\"a\",TRUE})", err(errorvalue::div0)},
      {L"AVERAGEIF({1,2},\">0\",{#N/A,1})", err(errorvalue::na)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},\">1\")", num(25)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},\">1\",{5,6,7},\"<7\")", num(20)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},\">1\",5,\">0\")", err(errorvalue::div0)},
      {L"AVERAGEIFS({10,20,30},{1,2,3},{1,2})", err(errorvalue::ref)},
      {L"AVERAGEIFS({10,20,30},{1,2,3})", err(errorvalue::value)},
  };
  for (const auto& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(liftedResult(f.value()), c.expected, 0)) << narrowConditional(c.formula);
  }
}

TEST(ConditionalAveragesAndCounts, CountsOfTheMatchingCells) {
  const struct {
    const wchar_t* formula;
    double count;
  } cases[] = {
      {L"COUNTIF({1,\"a\",TRUE,#N/A},\"<>2\")", 3},
      {L"COUNTIF({\"ab\",\"AB\",\"b\"},\"a*\")", 2},
      {L"COUNTIFS({1,2,3},\">0\",{1,2},\">0\")", 2},
      {L"COUNTIFS({1,2,3},\">1\",{4,5,6},\"<6\")", 1},
  };
  for (const auto& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::holds(liftedResult(f.value()), kind::integer, c.count)) << narrowConditional(c.formula);
  }
  for (const wchar_t* failing : {L"COUNTIFS({1,2,3},\">0\",{1,2})", L"COUNTIFS()"}) {
    FormulaEvaluation f(failing);
    EXPECT_TRUE(test::holdsError(&f.value(), errorvalue::value)) << narrowConditional(failing);
  }
  // COUNTIF is lifted over an array criterion: one count per criterion.
  FormulaEvaluation lifted(L"COUNTIF({1,2,2},{1,2})");
  ASSERT_EQ(lifted.value().kind, kind::array);
  ASSERT_EQ(lifted.value().array->columns, 2);
  EXPECT_TRUE(test::holds(&lifted.value().array->at(0, 1), kind::integer, 2));
  FormulaEvaluation arrayCriterion(L"COUNTIFS({1,2},{1})");
  EXPECT_TRUE(test::holdsError(&arrayCriterion.value(), errorvalue::ref));
}
