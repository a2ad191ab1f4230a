/*
 * Takes the right-hand sides of a problem's constraints; their number must match the size the
 * problem was set up with.
 */
#include "platform/brennix/solvers/CFunction.h"

#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane {

void CFunction::Relation(const _Cons_Rel* relations, const double* rightHandSides, int count) {
  if (count != data_.constraints || (count > 0 && (!relations || !rightHandSides)))
    throw CSolverException(kSolverErrorBadArgument,
                           L"One relation and right-hand side per constraint is needed.");
  // All relations are checked before anything is stored, so a refused one leaves the earlier
  // right-hand sides unchanged.
  for (int i = 0; i < count; ++i)
    if (relations[i] != Cons_Rel_LE)
      throw CSolverException(kSolverErrorNotSupported,
                             L"Only less-than-or-equal constraints are supported.");
  data_.rightHandSides.assign(rightHandSides, rightHandSides + count);
}

}  // namespace Corvane
