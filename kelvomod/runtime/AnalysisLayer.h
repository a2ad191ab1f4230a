#pragma once
// The analysis layer's operations on degree maps (kind 20) that the runtime
// operators use beside the helpers declared with Value.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// Sets every degree class of the degree map to 0 (the dense classes 1..n,
// or the sparse map emptied); false when v holds no degree map.
bool clearDegreeClasses(Value& v, std::int32_t n);

// The structure analysis's answer for a call of a name that nothing serves:
// in the linear-coefficient mode every degree-map argument (array elements
// too) is raised to class 6 and merged into the thread's scratch Value; true
// when the scratch Value then holds a degree map.
bool analysisUnknownFunction(std::int32_t count, const Value* args, Context& context);

}  // namespace kelvo
