#pragma once
// Scalar results that keep a kind of their arguments (the square, the
// powers and ABS keep an integer an integer and a boolean a boolean).

#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {

class Value;

// result becomes the scalar x of kind k (0 to 4). An integer result is
// stored as an integer only when x is whole and within the 32-bit range,
// and an empty or missing result only when x is 0; otherwise x is stored as
// a number, so that a Value of those kinds never holds what they cannot.
void setScalarOfKind(Value& result, ValueKind k, double x);

}  // namespace kelvo
