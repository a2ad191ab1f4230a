#include "platform/pellum/UnsupportedSource.h"

#include "platform/pellum/Exception.h"

namespace Vexaro {

void refuseUnsupported(const std::string& what) { throw Exception(what + " are not supported.", Unsupported); }

}  // namespace Vexaro
