#pragma once
// The failures of the data-mining library, all Vexaro::Exception.

#include "platform/pellum/Exception.h"
#include "platform/pellum/WString.h"

#include <string>

namespace Vexaro {

// "Unsupported algorithm: WORD."
[[noreturn]] void throwUnsupportedAlgorithm(const WString& word);
// Input data or settings that the algorithm cannot work with.
[[noreturn]] void throwBadModelInput(const std::string& message);

}  // namespace Vexaro
