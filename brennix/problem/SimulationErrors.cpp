/*
 * Builds the exception's description from the code's plain message, adding the bracketed detail
 * only when there is one.
 */
#include "brennix/problem/SimulationErrors.h"

namespace Corvane::DAG {

CSolverException simulationError(kelvo::ErrorCode code, const std::wstring& detail) {
  std::wstring description = kelvo::plainErrorMessage(code);
  if (!detail.empty()) description += L" [" + detail + L"]";
  return CSolverException(code, description);
}

}  // namespace Corvane::DAG
