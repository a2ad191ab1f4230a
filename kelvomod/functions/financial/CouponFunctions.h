#pragma once
// The worksheet functions of coupon-paying securities. Each returns the
// Value that holds its result, normally the calling thread's scratch Value;
// result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// COUPDAYBS, COUPDAYS, COUPDAYSNC, COUPNCD, COUPNUM and COUPPCD:
// (settlement, maturity, frequency, [basis = 0]); which picks the figure,
// 1 to 6 in that order.
Value* fnCOUPON(Value* result, std::int32_t count, Value* args, std::int32_t which,
                Context* context);

}  // namespace kelvo
