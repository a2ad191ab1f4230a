// The helpers of the frame that every family shares: scalar results of a
// kind, the opening of argument-list functions and the error scan.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ScalarResult.h"
#include "kelvomod/runtime/Context.h"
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
  // Modes 19 and 21 reach forms that are not built yet: error 64.
  for (ValueKind mode : {kind::linearityNode, kind::dependencySet}) {
    values.context.clearError(-1);
    values.context.evalMode = mode;
    EXPECT_FALSE(openArgumentList(2, args.data(), true, L"F")) << mode;
    EXPECT_EQ(values.firstError(), kErrorNotYetSupported) << mode;
  }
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
