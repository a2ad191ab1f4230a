#pragma once
// The engine exception of a simulation failure: the interpreter's error code,
// its plain message and, when there is one, " [detail]".
#include "kelvomod/runtime/ErrorCode.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <string>
#include <utility>

namespace Corvane::DAG {

inline constexpr kelvo::ErrorCode kErrorTrialCountRange = 198;
inline constexpr kelvo::ErrorCode kErrorNoUncertainFunctions = 199;

CSolverException simulationError(kelvo::ErrorCode code, const std::wstring& detail = {});

// A failure of one entry of a model, which it names, and the entry's cell
// ("Sheet!B4") when it is a workbook's.
class EntryError : public CSolverException {
 public:
  EntryError(const CSolverException& failure, std::wstring entry, std::wstring place = {})
      : CSolverException(failure), entry_(std::move(entry)), place_(std::move(place)) {}
  const std::wstring& entry() const { return entry_; }
  const std::wstring& place() const { return place_; }

 private:
  std::wstring entry_;
  std::wstring place_;
};

}  // namespace Corvane::DAG
