/*
 * Combines single elements for the list templates in NumberList.h, which loop over the lists and
 * call the overload for their element type. Integers are checked and throw, while doubles follow
 * floating-point rules.
 */
#include "platform/pellum/NumberList.h"

#include <string>

namespace Vexaro {

std::int32_t combineListElements(std::int32_t left, std::int32_t right, ListOperation operation) {
  // In 64 bits no 32-bit operation can overflow, so one range check after the switch serves all
  // four.
  std::int64_t result = 0;
  switch (operation) {
    case ListOperation::Add:
      result = std::int64_t{left} + right;
      break;
    case ListOperation::Subtract:
      result = std::int64_t{left} - right;
      break;
    case ListOperation::Multiply:
      result = std::int64_t{left} * right;
      break;
    case ListOperation::Divide:
      if (right == 0) throw Exception("Integer division by zero.", InvalidData);
      // Truncates toward zero: -7 / 2 gives -3. The lowest integer divided by -1 gives 2147483648,
      // which the range check rejects.
      result = std::int64_t{left} / right;
      break;
  }
  if (result < std::numeric_limits<std::int32_t>::min() ||
      result > std::numeric_limits<std::int32_t>::max()) {
    throw Exception("Integer result out of range.", InvalidData);
  }
  return static_cast<std::int32_t>(result);
}

double combineListElements(double left, double right, ListOperation operation) {
  switch (operation) {
    case ListOperation::Add:
      return left + right;
    case ListOperation::Subtract:
      return left - right;
    case ListOperation::Multiply:
      return left * right;
    case ListOperation::Divide:
      // A zero divisor does not throw here: 1 / 0 gives infinity and 0 / 0 gives NaN.
      return left / right;
  }
  return 0.0;
}

void throwListLengthMismatch(std::size_t left, std::size_t right) {
  throw Exception("Lists of " + std::to_string(left) + " and " + std::to_string(right) +
                      " elements do not match.",
                  InvalidData);
}

std::int32_t absListElement(std::int32_t value) {
  // Its positive counterpart, 2147483648, is one above the largest 32-bit integer, so negating it
  // would overflow.
  if (value == std::numeric_limits<std::int32_t>::min())
    throw Exception("Integer result out of range.", InvalidData);
  return value < 0 ? -value : value;
}

}  // namespace Vexaro
