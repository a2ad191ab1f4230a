/*
 * Handles the step in which a distribution call describes its variable instead of drawing from it.
 * registerUncertainVariable looks the variable up in the model, stores its origin in the registry,
 * applies the property arguments and then writes one result to scratch: an error, a fixed value or
 * a degree map. The properties go first because they write to the same record from which the fixed
 * value, base case and mean are then read.
 */
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValuePredicates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

// The variable type of the variables that the distribution functions
// define.
constexpr std::int32_t kDistributionVariable = 4;

bool anyArgumentIsDegreeMap(std::int32_t argc, const Value* args) {
  std::vector<const Value*> pointers;
  pointers.reserve(static_cast<std::size_t>(argc));
  for (std::int32_t i = 0; i < argc; ++i) pointers.push_back(&args[i]);
  // argumentsHaveKind takes a 16-bit count, so the count is capped at 32767 and arguments past
  // that are not looked at.
  return argumentsHaveKind(static_cast<std::int16_t>(std::min<std::int32_t>(
                               argc, std::numeric_limits<std::int16_t>::max())),
                           pointers.data(), kind::degreeMap);
}

// The first cell of the symbol being evaluated, or null.
const CellRef* cellOfCurrentSymbol(const Context& context) {
  const Symbol* symbol = context.currentSymbol();
  return symbol && symbol->value.location ? symbol->value.location.get() : nullptr;
}

}  // namespace

UncertainVar* uncertainVariableAt(const Context& context, std::int32_t variableIndex) {
  return context.model ? context.model->uncertainVarAt(variableIndex) : nullptr;
}

void markVariableDecisionDependent(Context& context, std::int32_t variableIndex) {
  if (context.model) context.model->registry().setFlag(variableIndex, 1);
}

UncertainVar* registerUncertainVariable(Context& context, std::int32_t variableIndex,
                                        DistKind distKind, std::int32_t first, std::int32_t argc,
                                        const Value* args, Value& scratch) {
  UncertainVar* variable = uncertainVariableAt(context, variableIndex);
  if (variable) {
    const std::uint8_t linear = anyArgumentIsDegreeMap(argc, args) ? 1 : 0;
    context.model->registry().setOrigin(variableIndex, distKind, kDistributionVariable, linear,
                                        cellOfCurrentSymbol(context));
    if (context.recordVariableCells) context.model->addUncertainCell(variable);
  }
  // This also runs for a null variable. The dereferences below rely on it returning false for an
  // index that names no variable.
  if (!applyVariableProperties(context, variableIndex, first, argc, args)) {
    scratch.setError(errorvalue::num);
    return variable;
  }
  if (variable->hasFixedValue() && !context.ignoreFixedValues) {
    scratch.setNumber(variable->fixedValue);
    return variable;
  }
  if (context.fillFixedValues && !variable->hasFixedValue()) {
    // With a base case of NaN and a mean of 5, the fixed value becomes 5 and is returned. When
    // neither is finite, the call falls through to the degree map and useMode stays as it was.
    variable->fixedValue = std::isfinite(variable->baseCase) ? variable->baseCase : variable->mean;
    if (std::isfinite(variable->fixedValue)) {
      variable->useMode = 0;
      scratch.setNumber(variable->fixedValue);
      return variable;
    }
  }
  scratch.setKind(kind::degreeMap);
  return variable;
}

}  // namespace kelvo
