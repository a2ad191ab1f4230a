#include "kelvomod/functions/lookup/LookupAnalysisChecks.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/lookup/LookupFunctions.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::holdsError;

namespace {

// Arguments of one lookup call in a context that runs the degree-map
// analysis (whose operations over the arguments do not produce a result
// yet, so the checks' own answers show).
class LookupAnalysisChecksTest : public ::testing::Test {
 protected:
  LookupAnalysisChecksTest() { context.evalMode = kind::degreeMap; }

  Value& table() {
    Value& t = args[1];
    t.assign(values.integerGrid(3, 2));
    return t;
  }
  void trialLookup() {
    ASSERT_TRUE(args[0].setKindSized(kind::trialVector, 2));
    dynamic_cast<VectorValue*>(args[0].payload.get())->setConstant(21);
  }

  test::RuntimeValues values;
  Context& context = values.context;
  Value args[5] = {Value(&context), Value(&context), Value(&context), Value(&context),
                   Value(&context)};
  Value result{&context};
};

}  // namespace

TEST_F(LookupAnalysisChecksTest, TheFirstErrorArgumentComesBeforeTheIndexChecks) {
  args[0].setError(errorvalue::div0);
  table();
  args[2].setString(L"x");
  EXPECT_TRUE(holdsError(fnVLOOKUP(&result, 3, args, &context), errorvalue::div0));
  context.evalMode = kind::empty;  // computing, the text index is refused first
  EXPECT_TRUE(holdsError(fnVLOOKUP(&result, 3, args, &context), errorvalue::value));
}

TEST_F(LookupAnalysisChecksTest, NonScalarLookupValuesAndModesAreRefused) {
  trialLookup();
  args[1].assign(values.integerGrid(3, 1));
  EXPECT_TRUE(holdsError(fnXMATCH(&result, 2, args, &context), errorvalue::value));
  args[2].assign(values.integerGrid(3, 1));
  EXPECT_TRUE(holdsError(fnXLOOKUP(&result, 3, args, &context), errorvalue::value));
  args[0].setNumber(21);
  args[2].assign(values.integerGrid(1, 2));  // a match type that is an array
  EXPECT_TRUE(holdsError(fnMATCH(&result, 3, args, &context), errorvalue::value));
  // An element of another kind in the searched column.
  context.clearError(-1);
  ASSERT_TRUE(args[1].array->at(1, 0).setKindSized(kind::trialVector, 2));
  EXPECT_TRUE(holdsError(fnMATCH(&result, 2, args, &context), errorvalue::value));
}

TEST_F(LookupAnalysisChecksTest, PlainCallsComputeAndOtherModesSkipTheChecks) {
  args[0].setNumber(21);
  table();
  args[2].setNumber(2);
  EXPECT_FALSE(lookupTableAnalysisCheck(3, args, &context, true));
  EXPECT_TRUE(test::holds(fnVLOOKUP(&result, 3, args, &context), kind::number, 22));
  args[2].setString(L"x");
  EXPECT_TRUE(lookupTableAnalysisCheck(3, args, &context, true));
  context.evalMode = kind::trialVector;
  EXPECT_FALSE(lookupTableAnalysisCheck(3, args, &context, true));
  EXPECT_FALSE(matchAnalysisCheck(2, args, &context));
}
