#pragma once
// MAX, MIN, MAXA and MINA. MAX and MIN take numbers and the payload kinds,
// booleans only when typed into the formula, and leave texts and empty
// cells out; the last error argument is the result. MAXA and MINA count
// booleans as 0 or 1 and texts as 0; the first error met is the result.
// With nothing taken the result is 0. Each returns the Value that holds
// its result, normally the calling thread's scratch Value; result is not
// written.

#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnMAX(Value* result, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip);
Value* fnMIN(Value* result, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip);
Value* fnMAXA(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnMINA(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
