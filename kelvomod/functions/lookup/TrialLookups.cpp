#include "kelvomod/functions/lookup/TrialLookups.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <limits>

namespace kelvo {
namespace {

constexpr double kTrialNotFound = std::numeric_limits<double>::quiet_NaN();

std::int32_t trialsOf(const TrialPositions& positions, std::int32_t trialCount) {
  return positions.empty() ? trialCount : positions[0];
}

// The trial vector of n trials in call's scratch Value; null (error 2
// recorded, #VALUE! as result) when it cannot be made. An error pending
// from before the call does not stand in its way.
VectorValue* makeTrialResult(FunctionCall& call, std::int32_t n) {
  call.scratch.setKindSized(kind::trialVector, n);
  auto* trials = call.scratch.kind == kind::trialVector
                     ? dynamic_cast<VectorValue*>(call.scratch.payload.get())
                     : nullptr;
  if (trials && trials->count == n && trials->data) return trials;
  call.recordError(kErrorNotEnoughMemory);
  call.error(errorvalue::value);
  return nullptr;
}

std::int32_t positionOfTrial(const TrialPositions& positions, std::int32_t i) {
  const auto at = static_cast<std::size_t>(i);
  return at < positions.size() ? positions[at] : 0;
}

// The number that the element found for trial i (0: for an element of a
// dimensioned lookup value) gives: a scalar's number, or a trial-vector
// element's own trial i. False when it gives none: #REF! for no element
// (a position beyond the line), error 42 and #VALUE! for another kind.
bool numberOfFound(FunctionCall& call, const Value* e, std::int32_t i, double& x) {
  if (!e) {
    call.error(errorvalue::ref);
    return false;
  }
  const auto* elementTrials =
      e->kind == kind::trialVector ? dynamic_cast<const VectorValue*>(e->payload.get()) : nullptr;
  if (isScalarNumberKind(e->kind)) {
    x = e->number;
  } else if (elementTrials && i > 0 && i <= elementTrials->count) {
    x = elementTrials->element(i);
  } else {
    call.recordError(kErrorVectorEvaluation);
    call.error(errorvalue::value);
    return false;
  }
  return true;
}

const DimArrayValue* usableElements(const Value& v) {
  const auto* elements =
      v.kind == kind::dimArray ? dynamic_cast<const DimArrayValue*>(v.payload.get()) : nullptr;
  return elements && elements->isUsable() ? elements : nullptr;
}

// A copy of the dimensioned lookup value in call's scratch Value whose
// element j holds number(j, x) (NaN where it answers that nothing was
// found); number returns false when it has set the call's result instead.
template <class Number>
void dimensionedResult(FunctionCall& call, const Value& lookup, Number number) {
  const DimArrayValue* source = usableElements(lookup);
  if (!source) {
    call.error(errorvalue::value);
    return;
  }
  std::vector<double> numbers(static_cast<std::size_t>(source->count), kTrialNotFound);
  for (std::int32_t j = 0; j < source->count; ++j)
    if (!number(j, numbers[static_cast<std::size_t>(j)])) return;
  call.scratch.assign(lookup);
  auto* result = call.scratch.kind == kind::dimArray
                     ? dynamic_cast<DimArrayValue*>(call.scratch.payload.get())
                     : nullptr;
  if (!result || result->count != source->count) {
    call.error(errorvalue::value);
    return;
  }
  std::copy(numbers.begin(), numbers.end(), result->data.get());
}

}  // namespace

bool searchesPerElement(const Value& lookup) {
  return lookup.kind == kind::trialVector || lookup.kind == kind::dimArray;
}

void trialPositionsResult(FunctionCall& call, const TrialPositions& positions,
                          std::int32_t trialCount) {
  const std::int32_t n = trialsOf(positions, trialCount);
  VectorValue* result = makeTrialResult(call, n);
  if (!result) return;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t p = positionOfTrial(positions, i);
    result->setElement(p > 0 ? p : kTrialNotFound, i);
  }
}

void trialElementsResult(FunctionCall& call, const TrialPositions& positions,
                         std::int32_t trialCount,
                         const std::function<const Value*(std::int32_t)>& element) {
  trialElementsResult(call, trialsOf(positions, trialCount), [&](std::int32_t i) {
    const std::int32_t p = positionOfTrial(positions, i);
    return p > 0 ? TrialElement{true, element(p)} : TrialElement{};
  });
}

void trialElementsResult(FunctionCall& call, std::int32_t trialCount,
                         const std::function<TrialElement(std::int32_t)>& elementOfTrial) {
  const std::int32_t n = trialCount;
  std::vector<double> numbers(static_cast<std::size_t>(n) + 1, kTrialNotFound);
  for (std::int32_t i = 1; i <= n; ++i) {
    const TrialElement chosen = elementOfTrial(i);
    if (chosen.found &&
        !numberOfFound(call, chosen.element, i, numbers[static_cast<std::size_t>(i)]))
      return;
  }
  VectorValue* result = makeTrialResult(call, n);
  if (result) result->copyFrom(n, numbers.data());
}

void dimensionedPositionsResult(FunctionCall& call, const Value& lookup,
                                const TrialPositions& positions) {
  dimensionedResult(call, lookup, [&](std::int32_t j, double& x) {
    const std::int32_t p = positionOfTrial(positions, j);
    if (p > 0) x = p;
    return true;
  });
}

void dimensionedElementsResult(FunctionCall& call, const Value& lookup,
                               const TrialPositions& positions,
                               const std::function<const Value*(std::int32_t)>& element) {
  dimensionedResult(call, lookup, [&](std::int32_t j, double& x) {
    const std::int32_t p = positionOfTrial(positions, j);
    return p <= 0 || numberOfFound(call, element(p), 0, x);
  });
}

void positionsPerElementResult(FunctionCall& call, const Value& lookup,
                               const TrialPositions& positions) {
  if (lookup.kind == kind::dimArray)
    dimensionedPositionsResult(call, lookup, positions);
  else
    trialPositionsResult(call, positions, trialCountOf(lookup));
}

void elementsPerElementResult(FunctionCall& call, const Value& lookup,
                              const TrialPositions& positions,
                              const std::function<const Value*(std::int32_t)>& element) {
  if (lookup.kind == kind::dimArray)
    dimensionedElementsResult(call, lookup, positions, element);
  else
    trialElementsResult(call, positions, trialCountOf(lookup), element);
}

}  // namespace kelvo
