/*
 * Finds an engine parameter by its exact, case-sensitive name and changes the problem's own data
 * through a reference.
 */
#include "platform/brennix/solvers/CEngineParam.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <cmath>

namespace Corvane {

void CEngineParam::set_Value(double value) {
  // NaN compares false with 1, so the finiteness test is what refuses it.
  if (!std::isfinite(value) || value < 1)
    throw CSolverException(kSolverErrorBadArgument, L"The parameter's value is out of range.");
  setting_ = value;
}

CEngineParam CEngineParamCollection::operator[](const CConstString& name) {
  if (name.str() == L"Iterations") return CEngineParam(data_.iterationLimit);
  throw CSolverException(kSolverErrorUnknownParameter, L"Unknown engine parameter: " + name.str());
}

}  // namespace Corvane
