#pragma once
// Scalar results that keep the integer kind of their arguments (the square,
// the powers and ABS keep an integer an integer).

#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {

class Value;

// result becomes x, computed from scalars of kind k (0 to 4): an integer
// when k is the integer kind and x is whole and within the 32-bit range,
// otherwise a number. Empty, missing and boolean values only stand for 0
// and 1 in a computation, so what is computed from them is a number
// (ABS(TRUE) is the number 1).
void setScalarOfKind(Value& result, ValueKind k, double x);

}  // namespace kelvo
