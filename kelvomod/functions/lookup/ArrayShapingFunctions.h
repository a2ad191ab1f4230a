#pragma once
// The dynamic-array functions that reshape arrays: TAKE, TOCOL, TOROW,
// TRANSPOSE, HSTACK, VSTACK, WRAPCOLS and WRAPROWS. Every implementation has
// the dispatcher's form; a first argument that is not an array is handed
// back unchanged where the function reshapes only arrays.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnTAKE(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnTOCOL(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnTOROW(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnTRANSPOSE(Value* result, Value* x, Context* ctx);
Value* fnHSTACK(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnVSTACK(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnWRAPCOLS(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnWRAPROWS(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
