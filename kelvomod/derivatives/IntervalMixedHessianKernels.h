#pragma once
// The kernels of kind 13 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): enclosures of a formula's value, of its first
// derivatives with respect to the two variable groups of the thread's
// block and of the mixed second derivatives over the variables' ranges,
// in outward-rounded interval arithmetic evaluated in the grouping and
// operand order of each rule. Each kernel builds its result in the calling
// thread's interval mixed-Hessian scratch, rows of the mixed block in
// parallel, and copies it into the result Value. The kernels do not test
// divisors (the division operator does). An argument outside the domain
// records error 31 (30 for a negative whole power of an interval holding
// 0) with the function's name, and the result is the NaN constant.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class IntervalMixedHessianValue;

// The interval mixed-Hessian payload of a kind-13 Value (bound to the
// Value's context when it was never sized).
IntervalMixedHessianValue& intervalMixedHessianOf(const Value& v);

bool intervalMixedHessianArithmetic(KernelOperation op, const Value& x, const Value& y,
                                    Value& result);
bool constantIntervalMixedHessianArithmetic(KernelOperation op, double c, const Value& y,
                                            Value& result);
bool intervalMixedHessianConstantArithmetic(KernelOperation op, const Value& x, double c,
                                            Value& result);
// An interval mixed Hessian and an interval (kind 15), in either order.
bool intervalMixedHessianWithInterval(KernelOperation op, const Value& x, const Value& y,
                                      Value& result);
bool intervalMixedHessianNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-13 kernel (error 33). ACOS, ASIN, LN and SQRT narrow the argument's
// value to their domain in place.
bool intervalMixedHessianFunction(ElementaryFunction f, const Value& x, Value& result);
// X^Y for two interval mixed Hessians, and X^I or I^X with an interval I
// (the base I is narrowed in place by its logarithm).
bool intervalMixedHessianPower(const Value& x, const Value& y, Value& result);
bool intervalMixedHessianIntervalPower(const Value& x, const Value& y, Value& result);
// c^X, X^c and X^n.
bool constantIntervalMixedHessianPower(double c, const Value& y, Value& result);
bool intervalMixedHessianPowerConstant(const Value& x, double p, Value& result);
bool intervalMixedHessianPowerInteger(const Value& x, std::int32_t n, Value& result);

}  // namespace kelvo
