#pragma once
// Registration of the uncertain variable that a distribution call defines:
// in the registration pass the call records its kind and defining cell on
// the variable and applies its property arguments, instead of drawing.

#include "kelvomod/distributions/base/DistKind.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;
struct UncertainVar;

// Variable i of the context's model; null without a model or outside the
// registry.
UncertainVar* uncertainVariableAt(const Context& context, std::int32_t variableIndex);

// Registers the variable (kind, variable type 4, whether an argument is a
// degree map, the cell of the symbol being evaluated) and applies the
// properties args[first .. argc - 1]. Leaves the call's result in scratch:
// the fixed value, an empty degree map or #NUM! when the properties fail
// (always for an index that names no variable); in the fill pass a missing
// fixed value is filled and returned when finite. The variable, or null.
UncertainVar* registerUncertainVariable(Context& context, std::int32_t variableIndex,
                                        DistKind distKind, std::int32_t first, std::int32_t argc,
                                        const Value* args, Value& scratch);

// Writes the properties args[first .. argc - 1] to the variable's record,
// its correlation groups and copulas; true when every one was applied.
// Properties applied before a failing one stay applied.
bool applyVariableProperties(Context& context, std::int32_t variableIndex, std::int32_t first,
                             std::int32_t argc, const Value* args);

// The variable's parameters depend on decision variables; nothing for an
// index outside the registry.
void markVariableDecisionDependent(Context& context, std::int32_t variableIndex);

}  // namespace kelvo
