#pragma once
// The uncertain variable that an argument designates: by its name, or by
// the one cell that defines it.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The 1-based index of the variable: a text names it (without regard to
// case, first match), any other value must carry the location of one cell,
// the variable's defining cell. 0 when none, and for a null context or one
// without a model.
std::int32_t uncertainVarIndexOf(const Context* context, const Value& value);

}  // namespace kelvo
