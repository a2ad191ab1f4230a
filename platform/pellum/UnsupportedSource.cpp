/*
 * Throws the exceptions for services that are not offered.
 */
#include "platform/pellum/UnsupportedSource.h"

#include "platform/pellum/Exception.h"

namespace Vexaro {

// The text opens the message, so it should be a capitalised plural, such as "OData sources".
void refuseUnsupported(const std::string& what) {
  throw Exception(what + " are not supported.", Unsupported);
}

void refuseAccessTargets() {
  throw Exception(
      "Access database targets are not supported: no library here creates Access databases or "
      "tables.",
      Unsupported);
}

}  // namespace Vexaro
