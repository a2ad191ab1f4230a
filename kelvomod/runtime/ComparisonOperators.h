#pragma once
// The comparison operators =, <>, <, <=, > and >= of two Values. Each
// builds a boolean (or, for trial vectors and dimensioned arrays, the
// element-wise comparison) in the calling thread's scratch Value of the left
// operand's context and returns that Value, valid until the thread's next
// operation; errors are recorded in the left operand's context.
//
// Error operands pass (the left one of two). Numbers compare as numbers,
// with booleans above every number; texts compare ignoring the case of A to
// Z; a number-like value sorts below every text unless texts count as zero.
// Payload kinds 6 to 17 need the context's permission (error 41 without
// it). Every other pair gives #VALUE!.

#include "kelvomod/runtime/Value.h"

namespace kelvo {

const Value& compareEqual(const Value& x, const Value& y);
const Value& compareNotEqual(const Value& x, const Value& y);
const Value& compareLess(const Value& x, const Value& y);
const Value& compareLessEqual(const Value& x, const Value& y);
const Value& compareGreater(const Value& x, const Value& y);
const Value& compareGreaterEqual(const Value& x, const Value& y);

}  // namespace kelvo
