/*
 * Checks that a problem is complete, then hands its shared data to the linear program engine.
 */
#include "platform/brennix/solvers/CSolver.h"

#include "platform/brennix/solvers/CSolverException.h"
#include "platform/brennix/solvers/ProgramEngines.h"

namespace Corvane {

void CSolver::Optimize(_Solve_Type solveType, _Solve_Type subType) {
  if (solveType != Solve_Type_Default || subType != Solve_Type_Default)
    throw CSolverException(kSolverErrorNotSupported, L"Only the default solve is supported.");
  // Init accepts no count below one, so zero variables means it has not succeeded yet.
  if (data_.variables == 0)
    throw CSolverException(kSolverErrorBadArgument, L"The problem has not been set up.");
  // The rows need only an emptiness test here, because CModel checked their shape when storing
  // them.
  if (data_.rightHandSides.size() != static_cast<std::size_t>(data_.constraints) ||
      (data_.constraints > 0 && data_.rows.empty()))
    throw CSolverException(kSolverErrorBadArgument,
                           L"Each constraint needs its coefficients and its right-hand side.");
  linearProgramEngine().solveProgramWithClp(data_);
}

}  // namespace Corvane
