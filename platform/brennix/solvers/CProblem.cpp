/*
 * Ties the parts of a problem to one shared data block and resets that block for each new program.
 */
#include "platform/brennix/solvers/CProblem.h"

#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane {

CProblem::CProblem()
    : model_(data_), solver_(data_), engineParams_(data_), variables_(data_), functions_(data_) {}

void CProblem::Init(_Solver_Type solverType, int variables, int constraints) {
  if (solverType != Solver_Type_Minimize)
    throw CSolverException(kSolverErrorNotSupported, L"Unknown solver type.");
  if (variables < 1 || constraints < 0)
    throw CSolverException(kSolverErrorBadArgument,
                           L"A problem needs at least one variable and no negative count.");
  // Assigning in place keeps the parts' references valid. All earlier settings are dropped, so
  // Init must precede them.
  data_ = ProgramData{};
  data_.variables = variables;
  data_.constraints = constraints;
}

}  // namespace Corvane
