/*
 * Turns the library's failures into exceptions, with the code Unsupported or InvalidData to tell
 * them apart.
 */
#include "platform/vexarosdk/SdkErrors.h"

#include "platform/pellum/Utf8.h"

namespace Vexaro {

void throwUnsupportedAlgorithm(const WString& word) {
  throw Exception("Unsupported algorithm: " + toUtf8(word) + ".", Unsupported);
}

void throwBadModelInput(const std::string& message) { throw Exception(message, InvalidData); }

}  // namespace Vexaro
