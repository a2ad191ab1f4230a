#pragma once
// The longest list or text the library holds: positions and counts must fit
// a signed 32-bit integer, as the library's callers count them.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace Vexaro {

inline constexpr std::size_t kMaxElements = std::numeric_limits<std::int32_t>::max();

// count itself; throws std::length_error when it exceeds kMaxElements.
std::size_t checkedCount(std::size_t count);

}  // namespace Vexaro
