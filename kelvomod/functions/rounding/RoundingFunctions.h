#pragma once
// The rounding functions: to digits (ROUND, ROUNDUP, ROUNDDOWN, TRUNC), to
// whole numbers (INT, EVEN, ODD), to multiples (MROUND, CEILING,
// CEILING.MATH, CEILING.PRECISE, FLOOR, FLOOR.MATH, FLOOR.PRECISE), and the
// integer quotient and remainder (QUOTIENT, MOD). Each returns the Value
// that holds its result, normally the calling thread's scratch Value;
// result is not written. A text argument is read as a value the way the
// function frame reads texts (the text 3 is the number 3).

namespace kelvo {

class Context;
class Value;

Value* fnROUND(Value* result, Value* a0, Value* a1);
Value* fnROUNDUP(Value* result, Value* a0, Value* a1);
Value* fnROUNDDOWN(Value* result, Value* a0, Value* a1);
// TRUNC(x [, digits]).
Value* fnTRUNC(Value* result, int n, Value* args, Context* ctx);
Value* fnINT(Value* result, Value* a0);
Value* fnEVEN(Value* result, Value* a0);
Value* fnODD(Value* result, Value* a0);
// MROUND(x, multiple).
Value* fnMROUND(Value* result, int n, Value* args, Context* ctx);
Value* fnCEILING(Value* result, Value* a0, Value* a1);
// CEILING.MATH(x [, significance [, mode]]).
Value* fnCEILING_MATH(Value* result, int n, Value* args, Context* ctx);
// CEILING.PRECISE(x [, significance]).
Value* fnCEILING_PRECISE(Value* result, int n, Value* args, Context* ctx);
Value* fnFLOOR(Value* result, Value* a0, Value* a1);
// FLOOR.MATH(x [, significance [, mode]]).
Value* fnFLOOR_MATH(Value* result, int n, Value* args, Context* ctx);
// FLOOR.PRECISE(x [, significance]).
Value* fnFLOOR_PRECISE(Value* result, int n, Value* args, Context* ctx);
Value* fnMOD(Value* result, Value* a0, Value* a1);
Value* fnQUOTIENT(Value* result, Value* a0, Value* a1);

}  // namespace kelvo
