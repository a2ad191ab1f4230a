#pragma once
// The continuous distribution functions: each declares the uncertain
// variable of its formula and draws it (Qor functions, distribution entry
// shape).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* QorNormal(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                 Context* ctx);

}  // namespace kelvo
