#pragma once
// The trigonometric and hyperbolic functions, their inverses and the angle
// conversions. SIN, COS, TAN, ASIN, ACOS, ATAN, SINH, COSH and TANH have a
// kernel per value kind; the others are built from those, from LN, SQRT,
// EXP and the square, and from the runtime operators. Each returns the
// Value that holds its result, normally the calling thread's scratch Value;
// result is not written.

namespace kelvo {

class Context;
class Value;

Value* fnSIN(Value* result, Value* a0);
Value* fnCOS(Value* result, Value* a0);
Value* fnTAN(Value* result, Value* a0);
Value* fnASIN(Value* result, Value* a0);
Value* fnACOS(Value* result, Value* a0);
Value* fnATAN(Value* result, Value* a0);
// ATAN2(x, y): the angle of the point (x, y).
Value* fnATAN2(Value* result, Value* a0, Value* a1);
Value* fnSINH(Value* result, Value* a0);
Value* fnCOSH(Value* result, Value* a0);
Value* fnTANH(Value* result, Value* a0);

Value* fnSEC(Value* result, Value* a0);
Value* fnCSC(Value* result, Value* a0);
Value* fnCOT(Value* result, Value* a0);
Value* fnSECH(Value* result, Value* a0);
Value* fnCSCH(Value* result, Value* a0);
Value* fnCOTH(Value* result, Value* a0);

Value* fnACOT(Value* result, Value* a0);
Value* fnASINH(Value* result, Value* a0);
Value* fnACOSH(Value* result, Value* a0);
Value* fnATANH(Value* result, Value* a0);
Value* fnACOTH(Value* result, Value* a0);

Value* fnDEGREES(Value* result, Value* a0);
Value* fnRADIANS(Value* result, Value* a0);
Value* fnPI(Value* result, Context* ctx);

}  // namespace kelvo
