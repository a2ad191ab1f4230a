#pragma once
// The kernels of kind 11 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): the chain rule in outward-rounded interval
// arithmetic. Each kernel builds its result in the calling thread's
// interval-gradient scratch, or in the next interval recording node when
// the thread records, keeps the curvature class when the context asks for
// it, and copies the result into the result Value. Dense operands give a
// dense result, any sparse one a sparse result. An argument outside a
// function's domain records error 30 or 31 with the function's name ("IACOS",
// "IASIN", "ILN", "IPOW", "ISQRT") and gives the NaN interval with zero
// partials. ACOS, ASIN, LN, SQRT, CEILING, FLOOR and the base of X^Y narrow
// the operand's value in place, as the interval functions do.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

#include <cstdint>

namespace kelvo {

class IntervalGradientValue;

// The interval-gradient payload of a kind-11 Value (bound to the Value's
// context when it was never sized).
IntervalGradientValue& intervalGradientOf(const Value& v);

bool intervalGradientArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantIntervalGradientArithmetic(KernelOperation op, double c, const Value& y,
                                        Value& result);
bool intervalGradientConstantArithmetic(KernelOperation op, const Value& x, double c,
                                        Value& result);
bool intervalGradientNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-11 kernel (error 33).
bool intervalGradientFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX (larger) or MIN of two interval gradients, or of one and a number in
// either order.
bool intervalGradientExtreme(bool larger, const Value& x, const Value& y, Value& result);
// X^Y, c^Y, X^p and X^n.
bool intervalGradientPower(const Value& x, const Value& y, Value& result);
bool constantIntervalGradientPower(double c, const Value& y, Value& result);
bool intervalGradientPowerConstant(const Value& x, double p, Value& result);
bool intervalGradientPowerInteger(const Value& x, std::int32_t n, Value& result);
// The CEILING, FLOOR and ROUND families: the value rounded, the partials
// passed on.
bool intervalGradientRounding(RoundingFunction f, const Value& x, double argument, double mode,
                              Value& result);

}  // namespace kelvo
