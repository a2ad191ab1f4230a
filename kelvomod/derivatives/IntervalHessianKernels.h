#pragma once
// The kernels of kind 14 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): enclosures of the value, the first and the second
// derivatives over the variables' ranges, in outward-rounded interval
// arithmetic evaluated in the grouping and operand order of each rule
// (outward rounding is not distributive). Each kernel builds its result in
// the calling thread's interval-Hessian scratch, dense rows in parallel,
// and copies it into the result Value. An argument outside the domain
// records error 31 (30 for a negative whole power of an interval holding
// 0) with the function's name, and the result is the NaN constant.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class IntervalHessianValue;

// The interval-Hessian payload of a kind-14 Value (bound to the Value's
// context when it was never sized).
IntervalHessianValue& intervalHessianOf(const Value& v);

bool intervalHessianArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantIntervalHessianArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool intervalHessianConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool intervalHessianNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-14 kernel (error 33). ACOS, ASIN, LN and SQRT narrow the argument's
// value to their domain in place.
bool intervalHessianFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX (larger) or MIN of two interval Hessians, or of one and a number in
// either order.
bool intervalHessianExtreme(bool larger, const Value& x, const Value& y, Value& result);
// x^y, c^y, x^p and x^n.
bool intervalHessianPower(const Value& x, const Value& y, Value& result);
bool constantIntervalHessianPower(double c, const Value& y, Value& result);
bool intervalHessianPowerConstant(const Value& x, double p, Value& result);
bool intervalHessianPowerInteger(const Value& x, std::int32_t n, Value& result);

}  // namespace kelvo
