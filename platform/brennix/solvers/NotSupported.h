#pragma once
// The failure of an engine operation that this engine does not provide.

#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane {

// Throws CSolverException (kSolverErrorNotSupported) naming the operation.
[[noreturn]] void throwNotSupported(const wchar_t* operation);

}  // namespace Corvane
