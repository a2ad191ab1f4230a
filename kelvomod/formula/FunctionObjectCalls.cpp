// The function objects are not built yet: until they are, calling one
// records that it is not supported and gives #N/A.
#include "kelvomod/formula/FunctionObjectCalls.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

Value* notSupported(Context& context) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  context.threadScratch(&scratch, &current);
  context.setErrorForSymbol(kErrorNotYetSupported, nullptr, current);
  scratch->setError(errorvalue::na);
  return scratch;
}

}  // namespace

Value* evaluateFeelFunction(FeelExpressionFunction& /*function*/, Context& context) {
  return notSupported(context);
}

Value* evaluateLambda(CLmdObj& /*lambda*/, std::int32_t /*count*/, Value* /*args*/,
                      Context& context) {
  return notSupported(context);
}

}  // namespace kelvo
