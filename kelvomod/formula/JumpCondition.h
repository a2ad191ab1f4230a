#pragma once
// The condition test of OpJumpIfFalse in the body of a recursive LAMBDA.

#include "kelvomod/runtime/ErrorCode.h"

namespace kelvo {

class Context;
class Symbol;
class Value;

// Whether OpJumpIfFalse jumps for the condition popped from the stack. An
// empty, missing, boolean, integer or number value jumps when its number is
// 0 (so an empty condition jumps). Any other kind records error 19 with the
// detail "IF condition must be boolean", located at the caller symbol, and
// does not jump.
bool jumpIfFalseTaken(const Value& condition, Context& context, const Symbol* caller);

}  // namespace kelvo
