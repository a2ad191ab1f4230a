#pragma once
// The kernels of the adjoint nodes (kind 8) behind the payload entry points
// (PayloadKernels.h, ElementaryKernels.h): each takes a node from the
// thread's kind-8 buffer, records the value, the partial derivatives with
// respect to its two operands and the operands' references, and copies the
// node into the result Value. A failed domain or divisor test records its
// error and gives a copy of the operand instead.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

bool adjointArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantAdjointArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool adjointConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool adjointNegate(const Value& x, Value& result);
bool adjointFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX or MIN of a node and a node or a number. A tie of two nodes gives
// each the partial 1/2, so that MAX(x, x) differentiates to 1.
bool adjointExtreme(bool larger, const Value& x, const Value& y, Value& result);
bool adjointPower(const Value& x, const Value& y, Value& result);
bool constantAdjointPower(double c, const Value& y, Value& result);
bool adjointPowerConstant(const Value& x, double c, Value& result);

}  // namespace kelvo
