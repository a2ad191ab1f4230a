#pragma once
// The failure of a service this library does not offer.

#include <string>

namespace Vexaro {

// Throws Exception with code Unsupported: "<what> are not supported."
[[noreturn]] void refuseUnsupported(const std::string& what);

}  // namespace Vexaro
