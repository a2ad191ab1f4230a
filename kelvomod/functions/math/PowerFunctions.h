#pragma once
// The exponential, logarithm, power and root functions: EXP, LN, LOG,
// LOG10, SQRT, SQRTPI and POWER, and the routines with which the rest of
// the interpreter squares Values and raises them to powers (squareValue,
// Value::powInt and Value::powReal, declared with Value; powIntegerBase
// of two whole numbers is the numeric toolkit's). Each returns the Value that holds its result, normally
// the calling thread's scratch Value; result is not written.

#include "kelvomod/numeric/special/Elementary.h"

namespace kelvo {

class Context;
class Value;

Value* fnEXP(Value* result, Value* a0);
Value* fnLN(Value* result, Value* a0);
// LOG(number [, base]); the base is 10 when absent.
Value* fnLOG(Value* result, int n, Value* args, Context* ctx);
Value* fnLOG10(Value* result, Value* a0);
Value* fnSQRT(Value* result, Value* a0);
Value* fnSQRTPI(Value* result, Value* a0);
// POWER(base, exponent).
Value* fnPOWER(Value* result, Value* a0, Value* a1);

// x * x: the square of every kind, a scalar keeping its kind.
Value* squareValue(Value* result, Value* x);

}  // namespace kelvo
