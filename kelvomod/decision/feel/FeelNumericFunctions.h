#pragma once
// The FEEL built-ins over single numbers: abs, exp, log and sqrt, which keep
// the evaluation family of their argument (derivative and interval kinds
// through their own operations), the rounding family, decimal, even, odd
// and modulo.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* feelAbs(Value* result, Value* x, Context* ctx);
Value* feelExp(Value* result, Value* x, Context* ctx);
Value* feelLog(Value* result, Value* x, Context* ctx);
Value* feelSqrt(Value* result, Value* x, Context* ctx);

// n and an optional scale (decimal places, default 0).
Value* feelCeiling(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelFloor(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelRoundDown(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelRoundUp(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelRoundHalfDown(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelRoundHalfUp(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelDecimalBuiltin(Value* result, Value* n, Value* scale, Context* ctx);

Value* feelEven(Value* result, Value* n, Context* ctx);
Value* feelOdd(Value* result, Value* n, Context* ctx);
Value* feelModulo(Value* result, Value* dividend, Value* divisor, Context* ctx);

}  // namespace kelvo
