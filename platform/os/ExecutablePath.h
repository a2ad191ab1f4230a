#pragma once
// The file of the running program, as the system knows it (not as the
// command line spells it).

#include <string>

namespace platform::os {

// The absolute path of the running program; empty when it cannot be read.
std::string executablePath();

}  // namespace platform::os
