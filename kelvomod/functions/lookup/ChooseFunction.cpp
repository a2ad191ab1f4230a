// CHOOSE: one of its value arguments, chosen by a number (with its cell
// location), per element of an array of indexes, or per trial.
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/lookup/ArraySelectionFunctions.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/TrialLookups.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <vector>

namespace kelvo {
namespace {

// At most 255 values after the index.
constexpr std::int32_t kMostChooseArguments = 256;

// The 1-based value number that an index element selects; 0 when it is no
// number or lies outside 1..values.
std::int32_t chosenNumber(const Value& index, std::int32_t values) {
  if (!isScalarNumberKind(index.kind)) return 0;
  const std::int32_t i = truncateToInt(index.number);
  return i >= 1 && i <= values ? i : 0;
}

// An array of indexes: each element a copy of the value it selects, in the
// indexes' shape; #VALUE! for an element that selects nothing or an array.
Value* chooseByArray(FunctionCall& call, const ValueArray& indexes, const Value* values,
                     std::int32_t n) {
  Value chosen(call.context);
  if (!makeResultArray(call, chosen, indexes.rows, indexes.columns)) return call.result();
  for (std::int32_t i = 0; i < indexes.rows; ++i)
    for (std::int32_t j = 0; j < indexes.columns; ++j) {
      const std::int32_t k = chosenNumber(indexes.at(i, j), n);
      if (k == 0 || values[k - 1].kind == kind::array) return call.error(errorvalue::value);
      chosen.array->at(i, j).assign(values[k - 1]);
    }
  return call.copyOf(chosen);
}

// A trial-vector index: trial t takes the number of the value its trial
// selects (trial t of a trial vector); #VALUE! when a trial selects
// nothing, error 42 with #VALUE! for a value that cannot be read per trial.
Value* chooseByTrial(FunctionCall& call, const VectorValue& index, const Value* values,
                     std::int32_t n) {
  std::vector<std::int32_t> chosen;
  if (!index.isUsable() || !index.toIndexList(chosen)) return call.error(errorvalue::value);
  for (std::int32_t t = 1; t <= index.count; ++t)
    if (chosen[static_cast<std::size_t>(t)] < 1 || chosen[static_cast<std::size_t>(t)] > n)
      return call.error(errorvalue::value);
  trialElementsResult(call, index.count, [&](std::int32_t t) {
    return TrialElement{true, &values[chosen[static_cast<std::size_t>(t)] - 1]};
  });
  return call.result();
}

// A dimensioned index: a copy of it whose element j holds the number of
// the value its element j selects; #VALUE! when an element selects
// nothing, error 42 with #VALUE! for a selected value that is no scalar.
Value* chooseByElement(FunctionCall& call, const Value& index, const Value* values,
                       std::int32_t n) {
  const auto* elements = dynamic_cast<const DimArrayValue*>(index.payload.get());
  if (!elements || !elements->isUsable()) return call.error(errorvalue::value);
  TrialPositions chosen(static_cast<std::size_t>(elements->count));
  for (std::size_t j = 0; j < chosen.size(); ++j) {
    const std::int32_t k = truncateToInt(elements->data[j]);
    if (k < 1 || k > n) return call.error(errorvalue::value);
    chosen[j] = k;
  }
  dimensionedElementsResult(call, index, chosen, [&](std::int32_t k) { return &values[k - 1]; });
  return call.result();
}

}  // namespace

Value* fnCHOOSE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  call.scratch.location.reset();  // only a chosen reference lies somewhere
  if (count < 2 || count > kMostChooseArguments) return call.error(errorvalue::na);
  const Value& index = args[0];
  const bool analysisIndex = index.kind == kind::linearityNode || index.kind == kind::degreeMap ||
                             index.kind == kind::dimensionList || index.kind == kind::dependencySet;
  if (analysisIndex && openArgumentList(count, args, true, L"CHOOSE")) return call.result();
  if (index.kind == kind::error) return call.copyOf(index);
  const Value* values = args + 1;
  const std::int32_t n = count - 1;
  if (isScalarNumberKind(index.kind)) {
    const std::int32_t k = chosenNumber(index, n);
    if (k == 0) return call.error(errorvalue::value);
    // A chosen reference stays one, so that it may end a range
    // (A2:CHOOSE(3,A3,A4,A5)).
    elementResult(call, values[k - 1]);
    return call.locatedAs(values[k - 1]);
  }
  if (index.kind == kind::array && index.array) return chooseByArray(call, *index.array, values, n);
  if (index.kind == kind::dimArray) return chooseByElement(call, index, values, n);
  const auto* trials = index.kind == kind::trialVector
                           ? dynamic_cast<const VectorValue*>(index.payload.get())
                           : nullptr;
  if (trials) return chooseByTrial(call, *trials, values, n);
  return call.error(errorvalue::value);
}

}  // namespace kelvo
