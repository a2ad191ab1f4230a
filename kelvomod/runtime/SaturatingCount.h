#pragma once
// Error and diagnostic counters stop at the largest 32-bit value instead of
// wrapping, so that a long run can never turn a pending count into zero.

#include <cstdint>
#include <limits>

namespace kelvo {

// Adds one to the counter and returns its value before the increment.
inline std::int32_t countOne(std::int32_t& counter) {
  const std::int32_t before = counter;
  if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
  return before;
}

}  // namespace kelvo
