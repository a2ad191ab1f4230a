#include "kelvomod/functions/lookup/TrialLookups.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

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
  return positions.empty() ? 0 : positions[static_cast<std::size_t>(i)];
}

}  // namespace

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
    if (!chosen.found) continue;
    const Value* e = chosen.element;
    if (!e) {
      call.error(errorvalue::ref);
      return;
    }
    const auto* elementTrials =
        e->kind == kind::trialVector ? dynamic_cast<const VectorValue*>(e->payload.get()) : nullptr;
    if (isScalarNumberKind(e->kind)) {
      numbers[static_cast<std::size_t>(i)] = e->number;
    } else if (elementTrials && i <= elementTrials->count) {
      numbers[static_cast<std::size_t>(i)] = elementTrials->element(i);
    } else {
      call.recordError(kErrorVectorEvaluation);
      call.error(errorvalue::value);
      return;
    }
  }
  VectorValue* result = makeTrialResult(call, n);
  if (result) result->copyFrom(n, numbers.data());
}

}  // namespace kelvo
