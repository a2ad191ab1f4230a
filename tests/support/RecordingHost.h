#pragma once
// A host callback that records every error report it receives.

#include "kelvomod/engine/IDMinerApi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::test {

class RecordingHost : public IDMinerApi {
 public:
  struct Report {
    std::int32_t errorCount;
    std::int32_t diagnosticCount;
    std::int32_t errorCode;
    std::int32_t diagnosticType;
    std::wstring location;
    std::wstring message;
  };

  void setParseError(std::int32_t errorCount, std::int32_t diagnosticCount, std::int32_t errorCode,
                     std::int32_t diagnosticType, const std::wstring& location,
                     const std::wstring& message) override {
    reports.push_back({errorCount, diagnosticCount, errorCode, diagnosticType, location, message});
  }

  std::vector<Report> reports;
};

}  // namespace kelvo::test
