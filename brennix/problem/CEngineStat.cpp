/*
 * Looks up named statistics without inserting missing names; a found value is returned as a copy,
 * independent of later runs.
 */
#include "brennix/problem/CEngineStat.h"

#include "platform/brennix/solvers/CSolverException.h"

namespace Corvane {

CEngineStatistic CEngineStat::operator[](const std::wstring& name) const {
  const auto found = named_.find(name);
  if (found == named_.end())
    throw CSolverException(kSolverErrorBadArgument, L"No engine statistic '" + name + L"'.");
  return CEngineStatistic(found->second);
}

}  // namespace Corvane
