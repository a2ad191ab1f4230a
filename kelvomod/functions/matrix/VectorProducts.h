#pragma once
// The vector products: DOTPRODUCT (dot products of vectors and matrices),
// QUADPRODUCT (the linear plus quadratic form c'x + x'Qx) and QUADTERM (the
// bilinear form x'Qy). They multiply and add with the runtime operators, so
// every kind from the integer to the error kind takes part; wrong shapes or
// element kinds give #VALUE!. Each takes the argument list and returns the
// Value that holds its result, normally the calling thread's scratch Value.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// Two arguments: the sum of products of equal or transposed shapes, or of a
// vector walked cyclically along the other argument; in an array formula
// every completed sum of that walk is an element of a result column.
Value* fnDOTPRODUCT(Value* result, std::int32_t count, Value* args, Context* context);
// Three arguments x, c, Q; c and Q may be missing.
Value* fnQUADPRODUCT(Value* result, std::int32_t count, Value* args, Context* context);
// Three arguments x, y, Q; Q may be missing (over arrays the result is then
// 0: no term is added).
Value* fnQUADTERM(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
