/*
 * Passes a count of up to 2147483647 through unchanged, so the check can stand inside a larger
 * expression.
 */
#include "platform/pellum/SizeLimit.h"

#include <stdexcept>
#include <string>

namespace Vexaro {

std::size_t checkedCount(std::size_t count) {
  if (count > kMaxElements) {
    throw std::length_error("A count of " + std::to_string(count) + " exceeds the limit of " +
                            std::to_string(kMaxElements) + " elements.");
  }
  return count;
}

}  // namespace Vexaro
