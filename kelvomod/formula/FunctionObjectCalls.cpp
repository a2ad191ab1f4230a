// FEEL expression functions need the FEEL runtime, which is not built yet:
// calling one records that it is not supported and gives #N/A.
#include "kelvomod/formula/FunctionObjectCalls.h"

#include "kelvomod/formula/CLmdObj.h"
#include "kelvomod/runtime/ScratchResult.h"

namespace kelvo {

Value* evaluateFeelFunction(FeelExpressionFunction& /*function*/, Context& context) {
  return notYetSupportedResult(context);
}

Value* evaluateLambda(CLmdObj& lambda, std::int32_t count, Value* args, Context& /*context*/) {
  return lambda.evalIfObject(count, args);
}

}  // namespace kelvo
