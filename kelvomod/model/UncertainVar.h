#pragma once
// An entry of the model's variable registry that a Value can be bound to.
// Only the fields the runtime reads are here; the model reader completes it.

#include <cstdint>
#include <limits>

namespace kelvo {

struct UncertainVar {
  std::int32_t classCode = 0;  // the variable's class; 1 for a decision variable
  std::int32_t role = 0;       // 1 decision variable, 2 uncertain variable, 4 parameter
  double currentValue = 0;     // the variable's current number
  std::int32_t id = 0;         // the entry's 1-based position in its registry
  // 0 makes a call bound to the entry yield fixedValue instead of running.
  std::int32_t useMode = 3;
  double fixedValue = std::numeric_limits<double>::quiet_NaN();
  // Above 0 when the entry stands for that decision variable.
  std::int32_t decisionVariableIndex = 0;
};

}  // namespace kelvo
