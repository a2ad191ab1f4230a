// The helpers of the frame that every family shares: scalar results of a
// kind, the opening of argument-list functions and the error scan.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ScalarResult.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "support/AnalysisValues.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using test::holds;

namespace {

class FrameHelpersTest : public ::testing::Test {
 protected:
  test::RuntimeValues values;
};

}  // namespace

TEST_F(FrameHelpersTest, IntegersStayIntegersWhereTheyCanHoldTheValueAndAllElseIsANumber) {
  const struct {
    ValueKind k;
    double x;
    ValueKind expected;
  } cases[] = {
      {kind::integer, 8, kind::integer},
      {kind::integer, -2147483648.0, kind::integer},
      {kind::integer, 2147483648.0, kind::number},  // outside 32 bits
      {kind::integer, 0.5, kind::number},           // not whole
      // Computed from values that only stand for 0 and 1: a number.
      {kind::boolean, 1, kind::number},
      {kind::boolean, 0, kind::number},
      {kind::empty, 0, kind::number},
      {kind::missing, 0, kind::number},
      {kind::number, 3, kind::number},
  };
  for (const auto& c : cases) {
    Value& r = values.make();
    r.setString(L"old");
    setScalarOfKind(r, c.k, c.x);
    EXPECT_TRUE(holds(&r, c.expected, c.x)) << c.k << " " << c.x;
    EXPECT_TRUE(r.text.empty());
  }
}

TEST_F(FrameHelpersTest, TheOpeningOfArgumentListsActsOnlyInTheAnalysisModes) {
  std::vector<Value> args = test::numberArguments(values.context, {1, 1});
  // Plain evaluation: nothing produced, nothing recorded.
  EXPECT_FALSE(openArgumentList(2, args.data(), true, L"F"));
  EXPECT_EQ(values.firstError(), kNoError);
  EXPECT_FALSE(openArgumentList(0, nullptr, true, L"F"));
  // Modes 18 and 20 reach the analysis layer, which finds no dimension
  // list or degree map among plain numbers: nothing produced, nothing
  // recorded, so the function goes on.
  for (ValueKind mode : {kind::dimensionList, kind::degreeMap}) {
    values.context.clearError(-1);
    values.context.evalMode = mode;
    EXPECT_FALSE(openArgumentList(2, args.data(), true, L"F")) << mode;
    EXPECT_EQ(values.firstError(), kNoError) << mode;
  }
  // Nor do modes 19 and 21 find a linearity node or a dependency set among
  // plain numbers.
  for (ValueKind mode : {kind::linearityNode, kind::dependencySet}) {
    values.context.clearError(-1);
    values.context.evalMode = mode;
    EXPECT_FALSE(openArgumentList(2, args.data(), true, L"F")) << mode;
    EXPECT_EQ(values.firstError(), kNoError) << mode;
  }
}

TEST_F(FrameHelpersTest, TheOpeningOfPairsUnitesTheDependenceOfBothOperands) {
  using Ids = std::vector<std::int32_t>;
  using Classes = std::vector<std::int32_t>;
  Value& x = values.number(1);
  Value& y = values.integerGrid(2, 1);
  // Plain values in every mode but 21: nothing produced, nothing recorded.
  for (ValueKind mode : {kind::empty, kind::dimensionList, kind::linearityNode, kind::degreeMap}) {
    values.context.evalMode = mode;
    EXPECT_FALSE(openArgumentPair(x, y, true, L"F")) << mode;
    EXPECT_EQ(values.firstError(), kNoError) << mode;
  }
  // Mode 18: the dimension lists of both, array elements too.
  const Dimension a{1, 0, 2}, b{2, 0, 3};
  values.context.evalMode = kind::dimensionList;
  ASSERT_TRUE(test::makeDimensionList(x, {&b}));
  ASSERT_TRUE(test::makeDimensionList(y.array->at(1, 0), {&a, &b}));
  ASSERT_TRUE(openArgumentPair(x, y, true, L"F"));
  EXPECT_EQ(test::dimensionIdsOf(&values.scratch), (Ids{2, 1}));
  // Mode 20: the degree maps merged and raised to the non-smooth class 4,
  // named in the diagnostics.
  values.context.evalMode = kind::degreeMap;
  values.context.formulaTable = std::make_unique<FormulaTable>(&values.context);
  Value& p = values.make();
  Value& q = values.make();
  ASSERT_TRUE(test::makeDegreeMap(p, {1, 0, 0}));
  ASSERT_TRUE(test::makeDegreeMap(q, {0, 2, 0}));
  ASSERT_TRUE(openArgumentPair(p, q, true, L"PAIR"));
  EXPECT_EQ(test::degreeClassesOf(&values.scratch), (Classes{4, 4, 0}));
  EXPECT_EQ(values.context.diagnostics->entries[1].name, L"PAIR");
  // Mode 21: plain numbers have no dependency set, so nothing is produced.
  values.context.evalMode = kind::dependencySet;
  EXPECT_FALSE(openArgumentPair(values.number(1), values.number(2), true, L"F"));
  EXPECT_EQ(values.firstError(), kNoError);
}

TEST_F(FrameHelpersTest, TheFirstErrorArgumentIsFoundInArgumentOrder) {
  std::vector<Value> args(3);
  EXPECT_EQ(firstErrorArgument(3, args.data()), nullptr);
  args[2].setError(errorvalue::na);
  args[1].setError(errorvalue::num);
  EXPECT_EQ(firstErrorArgument(3, args.data()), &args[1]);
  EXPECT_EQ(firstErrorArgument(1, args.data()), nullptr);
}

TEST_F(FrameHelpersTest, ACallGivenTheContextUsesItsScratchValue) {
  FunctionCall call(&values.context);
  EXPECT_EQ(call.result(), &values.scratch);
  EXPECT_EQ(call.context, &values.context);
  EXPECT_TRUE(test::holdsError(call.produced(false), errorvalue::value));
  FunctionCall loose(static_cast<Context*>(nullptr));
  EXPECT_TRUE(holds(loose.number(2), kind::number, 2));
}
