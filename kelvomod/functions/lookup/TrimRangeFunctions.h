#pragma once
// TRIMRANGE and its edge forms: an array without its blank leading and/or
// trailing rows and columns (a line is blank when every element is empty).
// Trim codes: 0 none, 1 leading, 2 trailing, 3 both.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// TRIMRANGE (and "_tro_all"): range, [row trim], [column trim]; a trim
// argument must be of the kinds up to integer (a computed number is
// refused), a missing one means 3.
Value* fnTRIMRANGE(Value* result, std::int32_t count, Value* args, Context* ctx);
// "_tro_leading" (1, 1) and "_tro_trailing" (2, 2).
Value* fnTRO_EDGE(Value* result, Value* x, std::int32_t rowTrim, std::int32_t columnTrim,
                  Context* ctx);

}  // namespace kelvo
