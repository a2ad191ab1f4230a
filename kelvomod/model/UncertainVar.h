#pragma once
// An entry of the model's variable registry that a Value can be bound to.
// Only the fields the runtime reads are here; the model reader completes it.

#include <cstdint>

namespace kelvo {

struct UncertainVar {
  std::int32_t classCode = 0;  // the variable's class; 1 for a decision variable
  std::int32_t role = 0;       // 1 decision variable, 2 uncertain variable, 4 parameter
  double currentValue = 0;     // the variable's current number
};

}  // namespace kelvo
