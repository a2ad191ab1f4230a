#pragma once
// The information functions: the IS functions that classify a value, TYPE,
// ERROR.TYPE, N, NA, COUNTBLANK, EXIST, ISOMITTED, ISFORMULA, SHEET and
// SHEETS. Each has the dispatcher's form for its arguments and builds its
// result in the calling thread's scratch Value.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnISBLANK(Value* result, Value* x);
Value* fnISLOGICAL(Value* result, Value* x);
Value* fnISNUMBER(Value* result, Value* x);
Value* fnISTEXT(Value* result, Value* x);
Value* fnISNONTEXT(Value* result, Value* x);
Value* fnISREF(Value* result, Value* x);
Value* fnISNA(Value* result, Value* x);
Value* fnISOMITTED(Value* result, Value* x);
Value* fnEXIST(Value* result, Value* x);
Value* fnISERR(Value* result, Value* x);
Value* fnISERROR(Value* result, Value* x);
Value* fnISEVEN(Value* result, Value* x);
Value* fnISODD(Value* result, Value* x);

Value* fnERRORTYPE(Value* result, Value* x);
Value* fnTYPE(Value* result, Value* x);
Value* fnN(Value* result, Value* x);
Value* fnNA(Value* result, Context* ctx);
Value* fnCOUNTBLANK(Value* result, Value* x);

Value* fnISFORMULA(Value* result, Value* x);
Value* fnSHEET(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSHEETS(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
