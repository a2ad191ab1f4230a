/*
 * Forwards a LAMBDA call to the object's own evalIfObject, leaving the context unused.
 */
#include "kelvomod/formula/FunctionObjectCalls.h"

#include "kelvomod/formula/CLmdObj.h"

namespace kelvo {

Value* evaluateLambda(CLmdObj& lambda, std::int32_t count, Value* args, Context& /*context*/) {
  return lambda.evalIfObject(count, args);
}

}  // namespace kelvo
