/*
 * Reads parameter values through a pointer to the owner's run index, so moving that index switches
 * every parameter at once.
 */
#include "brennix/problem/CParameterCollection.h"

#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane::DAG {

CDFVariant CDAGParameter::get_ValueDF(std::int32_t cell) const {
  const std::int32_t run = *runIndex_;
  // With 3 values, run 3 gives an empty variant, as does cell 1.
  if (cell != 0 || run < 0 || run >= static_cast<std::int32_t>(values_.size())) return {};
  return values_[static_cast<std::size_t>(run)];
}

const CDAGParameter& CParameterCollection::operator[](std::int32_t i) const {
  if (i < 0 || i >= get_Count())
    throw CSolverException(kSolverErrorBadArgument, L"No such parameter.");
  return items_[static_cast<std::size_t>(i)];
}

}  // namespace Corvane::DAG
