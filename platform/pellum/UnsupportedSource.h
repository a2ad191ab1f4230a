#pragma once
// The failure of a service this library does not offer.

#include <string>

namespace Vexaro {

// Throws Exception with code Unsupported: "<what> are not supported."
[[noreturn]] void refuseUnsupported(const std::string& what);

// Throws Exception with code Unsupported: "Access database targets are not
// supported: no library writes Access databases on Linux."
[[noreturn]] void refuseAccessTargets();

}  // namespace Vexaro
