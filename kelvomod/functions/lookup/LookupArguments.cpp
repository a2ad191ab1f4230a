/*
 * Converts and compares argument values for the lookup functions. Numbers pass through
 * truncateToInt, directly for modes and by way of truncateNearInteger for trial indexes, so both
 * share its bounds. Routines that can fail answer false, and readModeArgument has then already set
 * the call's result.
 */
#include "kelvomod/functions/lookup/LookupArguments.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <limits>

namespace kelvo {

std::int32_t truncateToInt(double x) {
  // NaN must leave first: it fails both bound tests below and would reach the cast.
  if (std::isnan(x)) return 0;
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  const double t = std::trunc(x);
  if (t <= lowest) return std::numeric_limits<std::int32_t>::min();
  if (t >= highest) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

std::int32_t truncateNearInteger(double x) {
  // The negative answer makes toIndexList reject a NaN trial.
  if (std::isnan(x)) return -1;
  const std::int32_t t = truncateToInt(x);
  // For 2.9999995, t is 2 and the difference 5e-7, so the result is 3; 2.5 stays 2. The test
  // against the maximum keeps t + 1 from overflowing.
  if (x > 0 && t < std::numeric_limits<std::int32_t>::max() &&
      std::fabs(1.0 - x + t) < 1.0000000000287557e-6)
    return t + 1;
  return t;
}

// A member of the trial-vector kind that the lookup functions own.
bool VectorValue::toIndexList(std::vector<std::int32_t>& indexes) const {
  indexes.assign(static_cast<std::size_t>(count) + 1, 0);
  indexes[0] = count;
  for (std::int32_t i = 1; i <= count; ++i) {
    indexes[static_cast<std::size_t>(i)] = truncateNearInteger(element(i));
    // Stops at the first negative index, leaving later entries 0. A trial of -0.5 is cut to 0 and
    // passes.
    if (indexes[static_cast<std::size_t>(i)] < 0) return false;
  }
  return true;
}

bool evaluatesAsArrayFormula(const FunctionCall& call) {
  const CodeBlock* formula = call.current ? call.current->definition.get() : nullptr;
  return formula && formula->dynamicArray;
}

bool readModeArgument(FunctionCall& call, const Value& argument, std::int32_t& mode) {
  // Tested before the scalar kinds, so the argument's own error is kept instead of becoming
  // #VALUE!.
  if (argument.kind == kind::error) {
    call.copyOf(argument);
    return false;
  }
  if (!isScalarNumberKind(argument.kind)) {
    call.error(errorvalue::value);
    return false;
  }
  mode = truncateToInt(argument.number);
  return true;
}

bool equalsSingleTable(const Value& lookup, const Value& table) {
  if (isSearchNumberKind(table.kind))
    return isSearchNumberKind(lookup.kind) && lookup.number == table.number;
  return table.kind == kind::text && lookup.kind == kind::text &&
         equalsFoldedAtoZ(lookup.text, table.text);
}

std::int32_t trialCountOf(const Value& lookup) {
  const auto* trials = lookup.kind == kind::trialVector
                           ? dynamic_cast<const VectorValue*>(lookup.payload.get())
                           : nullptr;
  return trials ? trials->count : 0;
}

Value* elementResult(FunctionCall& call, const Value& element) {
  // The range test relies on the order of the kind enumeration.
  if (element.kind >= kind::integer && element.kind <= kind::degreeMap)
    return call.copyOf(add(element, 0.0));
  return call.copyOf(element);
}

}  // namespace kelvo
