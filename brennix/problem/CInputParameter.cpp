/*
 * Looks up input parameters by a linear search on the name, appending one when none matches, and
 * reads them by checked index.
 */
#include "brennix/problem/CInputParameter.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>

namespace Corvane::DAG {

CInputParameter& CInputParameterCollection::operator[](const std::wstring& name) {
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const CInputParameter& p) { return p.get_Name() == name; });
  if (found != items_.end()) return *found;
  // Growing the vector can invalidate references that earlier calls returned.
  return items_.emplace_back(name);
}

const CInputParameter& CInputParameterCollection::at(std::int32_t i) const {
  if (i < 0 || i >= get_Count())
    throw CSolverException(kSolverErrorBadArgument, L"No such input parameter.");
  return items_[static_cast<std::size_t>(i)];
}

}  // namespace Corvane::DAG
