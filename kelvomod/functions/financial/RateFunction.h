#pragma once
// RATE: the interest rate per period of an annuity, solved from the annuity
// identity. Returns the Value that holds its result, normally the calling
// thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// (nper, pmt, pv, [fv = 0], [type = 0], [guess = 0.1]).
Value* fnRATE(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
