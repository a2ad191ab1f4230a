#pragma once
// The kernels of kind 10 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): forward-mode first and second derivatives. Each
// kernel builds its result in the calling thread's Hessian scratch, dense
// rows in parallel (one row of the Hessian per task) or the sparse maps on
// the calling thread, and copies it into the result Value. A failing
// argument records its error (30 for a zero divisor, 31 for an argument
// outside the domain) and the result is a copy of x.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class HessianValue;

// The Hessian payload of a kind-10 Value (bound to the Value's context when
// it was never sized).
HessianValue& hessianOf(const Value& v);

bool hessianArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantHessianArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool hessianConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool hessianNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-10 kernel (error 33).
bool hessianFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX (larger) or MIN of two Hessian values, or of one and a number in
// either order.
bool hessianExtreme(bool larger, const Value& x, const Value& y, Value& result);
// x^y, c^y and x^p.
bool hessianPower(const Value& x, const Value& y, Value& result);
bool constantHessianPower(double c, const Value& y, Value& result);
bool hessianPowerConstant(const Value& x, double p, Value& result);

}  // namespace kelvo
