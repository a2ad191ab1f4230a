#pragma once
// The analysis layer's operations on degree maps (kind 20) and dimension
// lists (kind 18) that the runtime operators and the worksheet functions use
// beside the helpers declared with Value.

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

// The opening operations of the worksheet functions that take an argument
// list, over the count arguments args[0 .. count - 1]. Each answers whether
// it produced the call's result in the calling thread's scratch Value:
// analysisOverArguments in evaluation modes 19 and 20 (every argument's
// dependence marked non-smooth, named in the diagnostic), and
// collectArgumentDependencies in mode 18 (the union of the arguments'
// dimension lists). Both answer false in the other modes.
bool analysisOverArguments(std::int32_t count, const Value* args, bool countFlag,
                           const wchar_t* name);
bool collectArgumentDependencies(std::int32_t count, const Value* args);

}  // namespace kelvo
