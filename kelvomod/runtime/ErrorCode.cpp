#include "kelvomod/runtime/ErrorCode.h"

#include "kelvomod/runtime/ErrorMessageTable.h"

namespace kelvo {

const wchar_t* errorMessage(ErrorCode code) {
  if (code < 0 || code >= kErrorMessageCount) return L"";
  return kErrorMessages[static_cast<std::size_t>(code)];
}

ErrorCode diagnosticMessageCode(DiagnosticType type) {
  if (type < 0 || type >= kDiagnosticTypeLimit) return kNoError;
  return kDiagnosticMessageCodes[static_cast<std::size_t>(type)];
}

}  // namespace kelvo
