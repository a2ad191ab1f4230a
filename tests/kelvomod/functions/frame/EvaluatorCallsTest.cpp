#include "kelvomod/functions/frame/EvaluatorCalls.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

using namespace kelvo;

// A function called where the run has no evaluator, no compiler and no
// LAMBDA objects (a formula evaluated on its own): nothing is refreshed,
// no range symbol is had, and no LAMBDA is called.
TEST(EvaluatorCalls, WithoutEvaluatorOrCompilerNothingIsReached) {
  Context context;
  FunctionCall call(&context);
  Value array(&context);
  array.location = std::make_unique<CellLocation>();
  EXPECT_TRUE(refreshArgumentElement(call, array, 0, 0));

  CellLocation range;
  range.set(1, 1, 1, 2, 2, 0);
  bool ready = true;
  bool alreadyDependency = true;
  EXPECT_EQ(referenceSymbol(call, range, ready, alreadyDependency), nullptr);

  for (Context* owner : {&context, static_cast<Context*>(nullptr)}) {
    ErrorValueCode refusal = 0;
    EXPECT_EQ(callableLambda(owner, 1, refusal), nullptr);
    EXPECT_EQ(refusal, errorvalue::value);
  }
}
