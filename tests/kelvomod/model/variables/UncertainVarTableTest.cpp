#include "kelvomod/model/variables/UncertainVarTable.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/CopulaKind.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

constexpr double kRegistryInf = std::numeric_limits<double>::infinity();

class UncertainVarTableTest : public ::testing::Test {
 protected:
  UncertainVarTable& registry() { return context.model->registry(); }

  static void setRange(CellLocation& at, std::int32_t row, std::int32_t column, std::int32_t lastRow,
                       std::int32_t lastColumn) {
    at.set(1, row, column, lastRow, lastColumn, 0);
  }

  Context context;
};

TEST_F(UncertainVarTableTest, UncertainVariablesAreFoundOnlyAfterIndexing) {
  UncertainVar* first = registry().addUncertainVar(1, nullptr, 38, -1);
  registry().addUncertainVar(2, nullptr, 38, 4);
  registry().addUncertainVar(3, nullptr, 1003, -1);
  EXPECT_EQ(registry().randCount(), 2);  // two RAND calls
  EXPECT_EQ(registry().at(1), nullptr);  // not indexed yet
  ASSERT_TRUE(registry().buildIndexes());
  EXPECT_EQ(registry().uncertainVarCount(), 3);
  EXPECT_EQ(registry().at(1), first);
  EXPECT_EQ(registry().at(2)->group, 4);
  EXPECT_EQ(first->group, -1);
  EXPECT_EQ(first->classCode, inputclass::uncertainVariable);
  EXPECT_EQ(first->useMode, 3);
  EXPECT_EQ(registry().at(0), nullptr);
  EXPECT_EQ(registry().at(4), nullptr);
  EXPECT_EQ(registry().at(-1), nullptr);
  registry().setFlag(2, 1);
  registry().setFlag(4, 1);  // ignored
  EXPECT_EQ(registry().at(2)->analysisFlag, 1);
}

TEST_F(UncertainVarTableTest, DecisionVariablesAreNumberedAcrossRangesRowByRow) {
  CellLocation ab;
  setRange(ab, 1, 1, 2, 2);  // A1:B2
  CellLocation d;
  setRange(d, 1, 4, 3, 4);   // D1:D3
  registry().addDecisionVariableRange(ab);
  registry().addDecisionVariableRange(d);
  ASSERT_TRUE(registry().buildIndexes());
  ModelElement* d2 = registry().decisionVariableAt(6);
  ASSERT_NE(d2, nullptr);
  EXPECT_EQ(d2->cell.row, 2);
  EXPECT_EQ(d2->cell.column, 4);

  Value value;
  value.context = &context;
  value.location = std::make_unique<CellLocation>();
  setRange(*value.location, 2, 4, 2, 4);
  EXPECT_TRUE(registry().bindDecisionVariables(value, false));
  EXPECT_EQ(value.binding, d2);
}

TEST_F(UncertainVarTableTest, ReportingFindsACoveredDecisionCellAsAnError) {
  CellLocation ab;
  setRange(ab, 1, 1, 2, 2);
  registry().addDecisionVariableRange(ab);
  ASSERT_TRUE(registry().buildIndexes());
  Value value;
  value.context = &context;
  value.location = std::make_unique<CellLocation>();
  setRange(*value.location, 2, 2, 2, 2);
  EXPECT_TRUE(registry().bindDecisionVariables(value, true));
  EXPECT_EQ(value.binding, nullptr);
  EXPECT_EQ(context.errorCode, kErrorDecisionVariableCellWithFormula);
}

TEST_F(UncertainVarTableTest, BoundsNarrowByBothPairsAndTheSupport) {
  UncertainVar variable;
  CDist support;
  support.supportLower = 1;
  variable.clipToSupport(&support, 0, 10, -5, 5);
  EXPECT_EQ(variable.lowerBound, 1);
  EXPECT_EQ(variable.upperBound, 5);

  UncertainVar unbounded;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  unbounded.clipToSupport(nullptr, nan, 4, 2, nan);  // NaN takes the right operand
  EXPECT_EQ(unbounded.lowerBound, 2);
  EXPECT_TRUE(std::isnan(unbounded.upperBound));
  UncertainVar crossing;
  crossing.clipToSupport(nullptr, 6, kRegistryInf, -kRegistryInf, 3);
  EXPECT_EQ(crossing.lowerBound, 6);  // may end above the upper bound
  EXPECT_EQ(crossing.upperBound, 3);
}

TEST(CopulaKindTest, NamesCompareWithoutCase) {
  const struct {
    const wchar_t* name;
    std::int32_t kind;
  } cases[] = {{L"T", 5},      {L"Gaussian", 4}, {L"NORMAL", 4}, {L"gauss", 4},
               {L"Clayton", 1}, {L"frank", 2},   {L"GUMBEL", 3}, {L"student", 5},
               {L"empirical", 6}, {L"", 0},      {L"gauss-copula", 0}};
  for (const auto& c : cases) EXPECT_EQ(copulaKindFromName(c.name), c.kind) << c.name;
}

TEST(UncertainFunctionTest, TrialMatricesAreMadeAnewOnlyForAnotherCount) {
  UncertainFunction function;
  function.cellCount = 3;
  ASSERT_TRUE(function.allocTrials(4));
  EXPECT_TRUE(std::isnan(function.trialValues[4][3]));
  function.trialValues[2][1] = 8;
  double** before = function.trialValues;
  ASSERT_TRUE(function.allocTrials(4));
  EXPECT_EQ(function.trialValues, before);
  EXPECT_EQ(function.trialValues[2][1], 8);
  ASSERT_TRUE(function.allocTrials(2));
  EXPECT_TRUE(std::isnan(function.trialValues[2][1]));
  EXPECT_EQ(function.trialCount, 2);
  function.cellCount = INT_MAX;
  EXPECT_FALSE(function.allocTrials(INT_MAX));
  EXPECT_EQ(function.trialValues, nullptr);
}

}  // namespace
}  // namespace kelvo
