#pragma once
// The evaluation of the function objects that a user-defined name can be
// bound to: FEEL expression functions and LAMBDA objects. Each returns the
// thread's scratch Value holding the result.

#include <cstdint>

namespace kelvo {

class CLmdObj;
class Context;
class FeelExpressionFunction;
class Value;

Value* evaluateFeelFunction(FeelExpressionFunction& function, Context& context);
// The LAMBDA called with count arguments.
Value* evaluateLambda(CLmdObj& lambda, std::int32_t count, Value* args, Context& context);

}  // namespace kelvo
