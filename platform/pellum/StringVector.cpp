#include "platform/pellum/StringVector.h"

#include <vector>

namespace Vexaro {

bool StringVector::removeValue(const WString& value) { return std::erase(items(), value) > 0; }

}  // namespace Vexaro
