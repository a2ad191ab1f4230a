#pragma once
// The kernels of the dimensioned array (kind 6): arithmetic, elementary
// functions, MAX, MIN, POWER, comparisons and element rules. An operand is
// a dimensioned array, a trial vector (kind 5, taken as an array over the
// trial dimension) or a number (kinds 0 to 4), at least one of them an
// array. Arrays of the same shape, and an array with a number, combine
// element by element (MAX, MIN and POWER give NaN for a non-finite
// argument); anything else goes through the broadcast. The result Value
// becomes a dimensioned array. A trial vector whose count is not the
// trial dimension's size records error 33 and gives false.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/OperatorCode.h"

namespace kelvo {

class Value;

bool dimArrayArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);
bool dimArrayNegate(const Value& x, Value& result);
bool dimArrayFunction(ElementaryFunction f, const Value& x, Value& result);
bool dimArrayExtreme(bool larger, const Value& x, const Value& y, Value& result);
bool dimArrayPower(const Value& x, const Value& y, Value& result);
// 1 where x (code) y holds, else 0; code 28 to 33.
bool dimArrayComparison(OperatorCode code, const Value& x, const Value& y, Value& result);
// 1 where x (code) y holds, else 0; code 25 to 27 (and, or, exclusive or).
bool dimArrayLogical(OperatorCode code, const Value& x, const Value& y, Value& result);
// rule(e, argument) of every element e of the array x.
bool mapDimArrayElements(const Value& x, double (*rule)(double, double), double argument,
                         Value& result);

}  // namespace kelvo
