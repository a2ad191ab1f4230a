#pragma once
// NOT, AND, OR and XOR of trial vectors and dimensioned arrays (kinds 5
// and 6), element by element: an element is true when it is not 0 (NaN is
// true), and the results are 1 or 0. The operands of the two-operand forms
// are trial vectors, dimensioned arrays or numbers, at least one of them a
// vector or an array; a dimensioned array among them makes the result one.

#include "kelvomod/runtime/OperatorCode.h"

namespace kelvo {

class Value;

// code is 25 (and), 26 (or) or 27 (exclusive or).
bool elementLogical(OperatorCode code, const Value& x, const Value& y, Value& result);
bool elementLogicalNot(const Value& x, Value& result);

}  // namespace kelvo
