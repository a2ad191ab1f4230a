#include "kelvomod/formula/FunctionObjectCalls.h"

#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/formula/FeelExpressionFunction.h"

namespace kelvo {

Value* evaluateFeelFunction(FeelExpressionFunction& function, Context& /*context*/) {
  return function.evaluate();
}

Value* evaluateLambda(CLmdObj& lambda, std::int32_t count, Value* args, Context& /*context*/) {
  return lambda.evalIfObject(count, args);
}

}  // namespace kelvo
