#pragma once
// Hands a run's first error to the host that runs the interpreter.

#include "kelvomod/runtime/ErrorCode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class Context;
class IDMinerApi;

// What a host is told of the calling thread's first error: the error count,
// the diagnostic count, the code, the first diagnostic type, the location
// text ("Line7[A+1]", "Line7", a cell or empty) and the message with the
// detail appended as " [detail]".
struct ErrorReportTexts {
  std::int32_t errorCount = 0;
  std::int32_t diagnosticCount = 0;
  ErrorCode code = kNoError;
  std::int32_t firstDiagnosticType = 0;
  std::wstring location;
  std::wstring message;
};

// The report of the context's first error; none without a context.
std::optional<ErrorReportTexts> errorReportOf(const Context* context);

// Sends errorReportOf to the data-science host. Nothing happens without a
// context or a host.
void reportError(Context* context, IDMinerApi* host);

}  // namespace kelvo
