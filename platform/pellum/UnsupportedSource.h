#pragma once
// The failure of a service this library does not offer.

#include <string>

namespace Vexaro {

// Throws Exception with code Unsupported: "<what> are not supported."
[[noreturn]] void refuseUnsupported(const std::string& what);

// Throws Exception with code Unsupported: "Access database targets are not
// supported: no library here creates Access databases or tables." (mdbtools'
// libmdb, which reads them, can add rows to a table that exists but creates
// neither a database nor a table.)
[[noreturn]] void refuseAccessTargets();

}  // namespace Vexaro
