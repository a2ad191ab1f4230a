#pragma once
// The evaluation of the LAMBDA objects that a user-defined name can be bound
// to (a FEEL expression function evaluates itself). It returns the thread's
// scratch Value holding the result.

#include <cstdint>

namespace kelvo {

class CLmdObj;
class Context;
class Value;

// The LAMBDA called with count arguments.
Value* evaluateLambda(CLmdObj& lambda, std::int32_t count, Value* args, Context& context);

}  // namespace kelvo
