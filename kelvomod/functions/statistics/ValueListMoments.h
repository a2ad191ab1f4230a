#pragma once
// The mean and standard deviations of a value list (elements 1 to count),
// which the shape measures and the correlation and regression functions
// share. Each builds its result in the calling thread's scratch Value,
// which it returns, and sets flag to 1 when the list is too short (the
// result is then the number 0), else to 0.

#include "kelvomod/functions/arguments/ValueCollectors.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;
class Value;

// The sum of the values divided by their count; too short when empty.
Value* meanOfValues(const ValueList& values, std::int32_t& flag, Context* ctx);
// The sample standard deviation; too short below two values.
Value* stdevSOfValues(const ValueList& values, std::int32_t& flag, Context* ctx);
// The population standard deviation; too short when empty.
Value* stdevPOfValues(const ValueList& values, std::int32_t& flag, Context* ctx);

// Pointers to elements 1 to count of the list.
std::vector<const Value*> listedValuePointers(const ValueList& values);

}  // namespace kelvo
