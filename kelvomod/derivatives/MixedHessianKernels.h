#pragma once
// The kernels of kind 9 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): a formula's value, its first derivatives with
// respect to the two variable groups of the thread's block and the mixed
// second derivatives between them, by the chain rule. Each kernel builds
// its result in the calling thread's mixed-Hessian scratch, rows of the
// mixed block in parallel, and copies it into the result Value. A zero
// divisor records error 30 and an argument outside the domain error 31
// (neither with a detail name); the result is then a copy of the argument.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class MixedHessianValue;

// The mixed-Hessian payload of a kind-9 Value (bound to the Value's context
// when it was never sized).
MixedHessianValue& mixedHessianOf(const Value& v);

bool mixedHessianArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantMixedHessianArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool mixedHessianConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool mixedHessianNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-9 kernel (error 33).
bool mixedHessianFunction(ElementaryFunction f, const Value& x, Value& result);
// x^y, c^y and x^p (a whole p too).
bool mixedHessianPower(const Value& x, const Value& y, Value& result);
bool constantMixedHessianPower(double c, const Value& y, Value& result);
bool mixedHessianPowerConstant(const Value& x, double p, Value& result);

}  // namespace kelvo
