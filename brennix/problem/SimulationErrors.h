#pragma once
// The engine exception of a simulation failure: the interpreter's error code,
// its message and, when there is one, " [detail]".
#include "kelvomod/runtime/ErrorCode.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <string>

namespace Corvane::DAG {

inline constexpr kelvo::ErrorCode kErrorTrialCountRange = 198;
inline constexpr kelvo::ErrorCode kErrorNoUncertainFunctions = 199;

CSolverException simulationError(kelvo::ErrorCode code, const std::wstring& detail = {});

}  // namespace Corvane::DAG
