#pragma once
// Questions asked of argument lists: does some argument (or element of an
// array argument) have a kind, and which error value comes first. An
// argument list is a count and an array of pointers to Values; null
// pointers are skipped. The per-Value predicates are members of Value.

#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ValueKind.h"

#include <cstdint>

namespace kelvo {

class Value;

// True when some argument has kind k; an array argument is tested element
// by element instead.
bool argumentsHaveKind(std::int16_t count, const Value* const* arguments, ValueKind k);

// The number of the first error value met, scanning the arguments in order
// and array arguments by rows, then columns, whose code equals code (any
// code when code is 0); 0 when none matches.
double argumentsHaveErrorValue(std::int16_t count, const Value* const* arguments,
                               ErrorValueCode code);

}  // namespace kelvo
