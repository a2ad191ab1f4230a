#pragma once
// What models run several times share: the run count of their
// "engineSettings", and the entries whose value changes from run to run.

#include "brennix/problem/SimulationModelText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Corvane::DAG {

// The largest number of runs of one model.
inline constexpr std::int32_t kMaxModelRuns = 1000;

// The count given as "engineSettings" member setting; CSolverException when
// it is not a whole number from 1 to kMaxModelRuns.
std::int32_t checkedRunCount(double count, const wchar_t* setting);

// Whether the formula of a "data" or "formulas" entry (empty for none)
// calls the function of that lower-case name.
bool entryCalls(SimulationSection section, std::wstring_view formula, const wchar_t* function);

}  // namespace Corvane::DAG
