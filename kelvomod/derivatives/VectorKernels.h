#pragma once
// The kernels of the trial vector (kind 5): arithmetic, elementary
// functions, MAX, MIN, POWER, comparisons and element rules, element by
// element. An operand is a trial vector or a number (kinds 0 to 4), at
// least one of them a vector; the result Value becomes a trial vector of
// the same count. Two vectors of different counts, or a vector without
// elements, record error 33 and give false: no element past a count is
// read.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/OperatorCode.h"

namespace kelvo {

class Value;

bool vectorArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool vectorNegate(const Value& x, Value& result);
bool vectorFunction(ElementaryFunction f, const Value& x, Value& result);
// MAX (larger) or MIN: NaN where an argument is not finite.
bool vectorExtreme(bool larger, const Value& x, const Value& y, Value& result);
// The standard library's pow, untested.
bool vectorPower(const Value& x, const Value& y, Value& result);
// 1 where x (code) y holds, else 0; code 28 to 33.
bool vectorComparison(OperatorCode code, const Value& x, const Value& y, Value& result);
// 1 where x (code) y holds, else 0; code 25 to 27 (and, or, exclusive or).
bool vectorLogical(OperatorCode code, const Value& x, const Value& y, Value& result);
// rule(e, argument) of every element e of the vector x.
bool mapVectorElements(const Value& x, double (*rule)(double, double), double argument,
                       Value& result);
// Elements 1..count of the vector v become c.
bool setVectorConstant(Value& v, double c);

}  // namespace kelvo
