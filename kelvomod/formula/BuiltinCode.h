#pragma once
// The code of a function call in compiled formulas.

#include <cstdint>

namespace kelvo {

// 1 to 9921: a built-in function. 0: a name that is recognised but has no
// implementation. Negative (bit 15 set): a user-defined name, -1 for the
// first such name entered, -2 for the second, and so on.
using BuiltinCode = std::int16_t;

}  // namespace kelvo
