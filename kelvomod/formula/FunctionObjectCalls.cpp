// The function objects are not built yet: until they are, calling one
// records that it is not supported and gives #N/A.
#include "kelvomod/formula/FunctionObjectCalls.h"

#include "kelvomod/runtime/ScratchResult.h"

namespace kelvo {

Value* evaluateFeelFunction(FeelExpressionFunction& /*function*/, Context& context) {
  return notYetSupportedResult(context);
}

Value* evaluateLambda(CLmdObj& /*lambda*/, std::int32_t /*count*/, Value* /*args*/,
                      Context& context) {
  return notYetSupportedResult(context);
}

}  // namespace kelvo
