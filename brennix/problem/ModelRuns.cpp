/*
 * Checks the run count of a model and tells by a text search whether an entry's formula mentions a
 * given function.
 */
#include "brennix/problem/ModelRuns.h"

#include "kelvomod/runtime/AsciiCase.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <cmath>
#include <string>

namespace Corvane::DAG {

std::int32_t checkedRunCount(double count, const wchar_t* setting) {
  // All tests come before the cast, which is defined only for values that fit the integer: NaN and
  // infinity fail the first, 2.5 the second.
  if (!std::isfinite(count) || count != std::trunc(count) || count < 1 || count > kMaxModelRuns)
    throw CSolverException(kSolverErrorBadArgument,
                           L"engineSettings." + std::wstring(setting) +
                               L" must be a whole number from 1 to " +
                               std::to_wstring(kMaxModelRuns) + L".");
  return static_cast<std::int32_t>(count);
}

bool entryCalls(SimulationSection section, std::wstring_view formula, const wchar_t* function) {
  return (section == SimulationSection::data || section == SimulationSection::formulas) &&
         kelvo::containsIgnoringAsciiCase(formula, function);
}

}  // namespace Corvane::DAG
