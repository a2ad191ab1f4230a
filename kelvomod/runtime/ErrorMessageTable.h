#pragma once
// The transcribed message tables behind errorMessage and
// diagnosticMessageCode.

#include "kelvomod/runtime/ErrorCode.h"

#include <array>

namespace kelvo {

// Diagnostic types 0..25 have an entry (0 when the type has no message).
inline constexpr int kDiagnosticTypeLimit = 26;

extern const std::array<const wchar_t*, kErrorMessageCount> kErrorMessages;
extern const std::array<ErrorCode, kDiagnosticTypeLimit> kDiagnosticMessageCodes;

}  // namespace kelvo
