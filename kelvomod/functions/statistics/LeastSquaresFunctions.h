#pragma once
// Multiple linear regression by ordinary least squares: LINEST and LOGEST
// give the fitted coefficients (the last x variable first, the constant
// last), optionally above a block of regression statistics; TREND and
// GROWTH give fitted values at new x points. The LOG forms fit ln y and
// answer e to the power of the fit. Each takes the argument list and returns
// the Value that holds its result, normally the calling thread's scratch
// Value.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// known_y, [known_x], [const = TRUE], [stats = FALSE].
Value* fnLINEST(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnLOGEST(Value* result, std::int32_t count, Value* args, Context* context);
// known_y, [known_x], [new_x], [const = TRUE].
Value* fnTREND(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnGROWTH(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
