#include "platform/pellum/StringVector.h"

#include <algorithm>

namespace Vexaro {

bool StringVector::removeValue(const WString& value) { return std::erase(items(), value) > 0; }

bool StringVector::contains(const WString& value) const {
  return std::find(begin(), end(), value) != end();
}

}  // namespace Vexaro
