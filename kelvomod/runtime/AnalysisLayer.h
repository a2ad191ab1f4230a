#pragma once
// The analysis layer's operations on degree maps (kind 20) that the runtime
// operators use beside the helpers declared with Value.

#include <cstdint>

namespace kelvo {

class Value;

// Sets every degree class of the degree map to 0 (the dense classes 1..n,
// or the sparse map emptied); false when v holds no degree map.
bool clearDegreeClasses(Value& v, std::int32_t n);

}  // namespace kelvo
