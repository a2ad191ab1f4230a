#pragma once
// The sign, absolute value and curve functions: the non-smooth ABS and
// SIGN, the signed power SIGNPOWER built on them, and the ready-made smooth
// terms GEXP, LX, LOGISTIC and POLY3. Each returns the Value that holds its
// result, normally the calling thread's scratch Value; result is not
// written.

namespace kelvo {

class Value;

Value* fnABS(Value* result, Value* a0);
Value* fnSIGN(Value* result, Value* a0);
// SIGNPOWER(x, p) = sign(x) * abs(x)^p for p >= 1.
Value* fnSIGNPOWER(Value* result, Value* a0, Value* a1);
// GEXP(x, a, b, c) = c * (exp(a x) + b).
Value* fnGEXP(Value* result, Value* a0, Value* a1, Value* a2, Value* a3);
// LX(x) = ln(x / (1 - x)).
Value* fnLX(Value* result, Value* a0);
// LOGISTIC(x) = 1 / (1 + exp(x)), falling from 1 towards 0.
Value* fnLOGISTIC(Value* result, Value* a0);
// POLY3(x, a, b, c, d) = a + b x + c x^2 + d x^3.
Value* fnPOLY3(Value* result, Value* a0, Value* a1, Value* a2, Value* a3, Value* a4);

}  // namespace kelvo
