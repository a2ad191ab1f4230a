#pragma once
// The kernels of kind 15 behind the payload entry points (PayloadKernels.h,
// ElementaryKernels.h): the operand Values hold Interval payloads, the
// result is written into the result Value as a new interval.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

namespace kelvo {

class Interval;

// The interval payload of a kind-15 Value (never null for a Value made
// with setKind).
Interval& intervalOf(const Value& v);

// The result Value becomes kind 15 holding r; false when the kind could not
// be had.
bool storeInterval(const Interval& r, Value& result);

bool intervalArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool constantIntervalArithmetic(KernelOperation op, double c, const Value& y, Value& result);
bool intervalConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result);
// f of the interval x; ACOS, ASIN, LN and SQRT narrow x's payload in place.
bool intervalFunction(ElementaryFunction f, const Value& x, Value& result);
// The larger (or smaller) of two Values, an interval and an interval or a
// number.
bool intervalExtreme(bool larger, const Value& x, const Value& y, Value& result);
// CEILING and FLOOR narrow x's payload in place.
bool intervalRoundingKernel(RoundingFunction f, const Value& x, double argument, double mode,
                            Value& result);

}  // namespace kelvo
