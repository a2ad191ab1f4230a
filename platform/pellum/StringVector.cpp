/*
 * Removes values from a list of texts and prints it: a list named N of a and b becomes "N: [a,
 * b]".
 */
#include "platform/pellum/StringVector.h"

#include <vector>

namespace Vexaro {

// Erases every equal element, not just the first.
bool StringVector::removeValue(const WString& value) { return std::erase(items(), value) > 0; }

WString StringVector::toString() const {
  WString text;
  if (!getName().empty()) text += getName() + L": ";
  text += L'[';
  for (std::size_t i = 0; i < size(); ++i) {
    if (i > 0) text += L", ";
    text += items()[i];
  }
  text += L']';
  return text;
}

}  // namespace Vexaro
