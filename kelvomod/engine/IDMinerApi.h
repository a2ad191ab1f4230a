#pragma once
// The host callback object through which the interpreter reports to the
// engine that runs it. Only the error slot is declared so far.

#include <cstdint>
#include <string>

namespace kelvo {

class IDMinerApi {
 public:
  virtual ~IDMinerApi() = default;

  // Receives the first error of a run: the error count, the diagnostic count,
  // the ErrorCode, the first DiagnosticType, the location text and the
  // message (decoration included).
  virtual void setParseError(std::int32_t errorCount, std::int32_t diagnosticCount,
                             std::int32_t errorCode, std::int32_t diagnosticType,
                             const std::wstring& location, const std::wstring& message) = 0;
};

}  // namespace kelvo
