/*
 * Builds the shared refusal message: "Sort" gives "Sort is not supported."
 */
#include "platform/brennix/solvers/NotSupported.h"

#include <string>

namespace Corvane {

void throwNotSupported(const wchar_t* operation) {
  throw CSolverException(kSolverErrorNotSupported, std::wstring(operation) + L" is not supported.");
}

}  // namespace Corvane
