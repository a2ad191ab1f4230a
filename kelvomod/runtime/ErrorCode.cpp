/*
 * Looks up error messages by code and strips their decoration for readers. A reported message is
 * made plain by swapping its leading table text for the plain form, and diagnostic types map to
 * codes through a second table.
 */
#include "kelvomod/runtime/ErrorCode.h"

#include "kelvomod/runtime/ErrorMessageTable.h"

#include <string_view>

namespace kelvo {

const wchar_t* errorMessage(ErrorCode code) {
  if (code < 0 || code >= kErrorMessageCount) return L"";
  return kErrorMessages[static_cast<std::size_t>(code)];
}

std::wstring plainErrorMessage(ErrorCode code) {
  std::wstring message = errorMessage(code);
  const std::size_t open = message.find(L"/*");
  const std::size_t close = message.rfind(L"*/");
  if (open == std::wstring::npos || close == std::wstring::npos || close < open) {
    while (!message.empty() && message.back() == L' ') message.pop_back();
    return message;
  }
  message = message.substr(open + 2, close - open - 2);
  // The tag after the last ":" is an identifier: no blanks, or words joined
  // by "_" (one tag of the table has a stray blank).
  const std::size_t colon = message.rfind(L':');
  if (colon != std::wstring::npos && (message.find(L' ', colon) == std::wstring::npos ||
                                      message.find(L'_', colon) != std::wstring::npos))
    message.resize(colon);
  return message;
}

std::wstring plainReportedMessage(ErrorCode code, const std::wstring& message) {
  const std::wstring_view decorated = errorMessage(code);
  if (decorated.empty() || !message.starts_with(decorated)) return message;
  // Whatever follows the table text, such as an added detail, is kept unchanged.
  return plainErrorMessage(code) + message.substr(decorated.size());
}

ErrorCode diagnosticMessageCode(DiagnosticType type) {
  if (type < 0 || type >= kDiagnosticTypeLimit) return kNoError;
  return kDiagnosticMessageCodes[static_cast<std::size_t>(type)];
}

}  // namespace kelvo
