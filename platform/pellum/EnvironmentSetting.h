#pragma once
// Limits read from the environment when they are needed.

#include <cstdint>

namespace Vexaro {

// The whole positive number the variable holds, at most largest (a larger
// one reads as largest), or the fallback when it is unset or holds anything
// else.
std::int64_t positiveSetting(const char* name, std::int64_t fallback, std::int64_t largest);

}  // namespace Vexaro
