/*
 * Raises the lists' bounds error in one place, so that every CheckedVector<T> shares the code that
 * builds the message.
 */
#include "platform/pellum/CheckedVector.h"

namespace Vexaro {

void throwIndexOutOfRange(std::size_t index, std::size_t size) {
  throw Exception("Index " + std::to_string(index) + " is out of range for " +
                      std::to_string(size) + " elements.",
                  IndexOutOfRange);
}

}  // namespace Vexaro
