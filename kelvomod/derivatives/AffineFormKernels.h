#pragma once
// The kernels of kind 17 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h). Linear operations act on the affine form term by
// term; every non-linear one replaces its function by the chord over the
// argument's range plus an interval that bounds the function's distance
// from it, and that interval goes into the centre and the error term. Each
// kernel builds its result in the context's affine scratch form (one per
// context, so kind-17 evaluation on a context runs on one thread at a time)
// and copies it into the result Value. An argument outside the domain
// records error 31 with the function's name and gives the NaN form (a copy
// of the argument for TAN and "lx"); a divisor whose range holds 0 records
// error 30 "DIV" and gives a copy of the divisor.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class AffineFormValue;

// The affine form of a kind-17 Value (bound to the Value's context when it
// was never sized).
AffineFormValue& affineFormOf(const Value& v);

bool affineArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantAffineArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool affineConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
bool affineNegate(const Value& x, Value& result);
// ABS to TANH and SQUARE; LOG10, LOG2 and the logistic function have no
// kind-17 kernel (error 33). ACOS, ASIN, LN and SQRT narrow the argument's
// enclosure in place.
bool affineFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX (larger) or MIN of two forms, or of a form and a number in either
// order.
bool affineExtreme(bool larger, const Value& x, const Value& y, Value& result);
// x^y, c^y, x^p and x^n.
bool affinePower(const Value& x, const Value& y, Value& result);
bool constantAffinePower(double c, const Value& y, Value& result);
bool affinePowerConstant(const Value& x, double p, Value& result);
bool affinePowerInteger(const Value& x, std::int32_t n, Value& result);

}  // namespace kelvo
