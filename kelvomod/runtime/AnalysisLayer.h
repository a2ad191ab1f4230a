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

// The structure analysis's answer for the arguments of a call whose body is
// not run: in the linearity and degree modes (19 and 20) the arguments
// combined under the function's name, in the dependency-list mode (18) the
// dependencies of the arguments collected, each into the thread's scratch
// Value. True when the calling thread is in that mode and the answer is
// made; false in every other mode.
bool analysisOverArguments(std::int32_t count, const Value* args, const wchar_t* name,
                           Context& context);
bool collectArgumentDependencies(std::int32_t count, const Value* args, Context& context);

}  // namespace kelvo
