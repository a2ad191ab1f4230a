#pragma once
// The arithmetic operators of the interpreter and its text concatenation.
// Each builds its result in the calling thread's scratch Value of the
// context of its left (or only) Value operand and returns that Value; the
// result stays valid until the thread's next operation and callers copy it
// out with Value::assign. Errors and diagnostics are recorded in that
// context. The unary minus is Value::negate.
//
// An error operand is the result (the left one of two). Scalars (kinds 0 to
// 4) are combined directly; integer sums, differences and products stay
// integers while they fit in 32 bits. Payload kinds go to their kernels,
// analysis kinds to the analysis layer, texts are converted to values
// first, and every other kind (arrays included) gives #VALUE!.

#include "kelvomod/runtime/Value.h"

namespace kelvo {

const Value& add(const Value& x, const Value& y);
const Value& add(double c, const Value& x);
const Value& add(const Value& x, double c);

const Value& subtract(const Value& x, const Value& y);
const Value& subtract(double c, const Value& x);
const Value& subtract(const Value& x, double c);

const Value& multiply(const Value& x, const Value& y);
const Value& multiply(double c, const Value& x);
const Value& multiply(const Value& x, double c);

// A divisor 0 gives #DIV/0!, as does a derivative divisor whose value is 0
// or an interval divisor that contains 0 (which also records error 30).
const Value& divide(const Value& x, const Value& y);
const Value& divide(double c, const Value& x);
const Value& divide(const Value& x, double c);

// The text of x followed by the text of y (numbers as numberToValueText
// writes them, booleans as TRUE and FALSE). A joined text of 32,768 characters or
// more records error 29 and gives #VALUE!.
const Value& concatValues(const Value& x, const Value& y);

}  // namespace kelvo
