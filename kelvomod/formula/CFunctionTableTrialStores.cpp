// The trial stores: after a simulation call has run, its result is kept per
// trial in the simulation registry. A value that cannot stand for a trial
// (a text, a trial vector of another length) is written as NaN, never left
// from an earlier simulation.
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/ValueKind.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace kelvo {
namespace {

constexpr double kNoTrialValue = std::numeric_limits<double>::quiet_NaN();

// The trial vector of the result when it has exactly count trials.
const VectorValue* trialVectorOfLength(const Value& result, std::int32_t count) {
  if (result.kind != kind::trialVector) return nullptr;
  const auto* vector = static_cast<const VectorValue*>(result.payload.get());
  return vector && vector->count == count ? vector : nullptr;
}

// The number a result of kind 4 or below stands for in every trial of a
// pass, NaN for any other kind; trial i of a matching trial vector.
double passTrialValue(const Value& result, const VectorValue* vector, std::int32_t i) {
  if (vector) return vector->element(i);
  return isScalarNumberKind(result.kind) ? result.number : kNoTrialValue;
}

// Stores the result into a per-trial array of trialCount + 1 doubles, made
// anew (all NaN) when it was made for another count. An array that a reader
// of a finished simulation's trials shares is left to it: the store writes
// into a copy. False, error 2 recorded, when the memory cannot be had.
bool storeTrialValues(Context& context, std::shared_ptr<double[]>& trials,
                      std::int32_t& recordedLength, std::int32_t trialCount, std::int32_t trial,
                      std::int32_t count, std::int32_t base, const Value& result) {
  const bool fits = trials && recordedLength == trialCount;
  if (!fits || trials.use_count() > 1) {
    const std::size_t length = static_cast<std::size_t>(trialCount) + 1;
    std::shared_ptr<double[]> own = tryAllocateNumbers(length, kNoTrialValue);
    if (!own) {
      trials.reset();
      recordedLength = 0;
      context.setError(kErrorNotEnoughMemory);
      return false;
    }
    if (fits) std::copy_n(trials.get(), length, own.get());
    trials = std::move(own);
    recordedLength = trialCount;
  }
  if (trial >= 1) {
    trials[static_cast<std::size_t>(trial)] =
        isScalarNumberKind(result.kind) ? result.number : kNoTrialValue;
    return true;
  }
  const VectorValue* vector = trialVectorOfLength(result, count);
  if (vector && base >= 0 && static_cast<std::int64_t>(base) + count <= trialCount) {
    std::copy_n(vector->data.get() + 1, count, trials.get() + 1 + base);
    return true;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int64_t at = static_cast<std::int64_t>(base) + i;
    if (at < 1 || at > trialCount) continue;
    trials[static_cast<std::size_t>(at)] = passTrialValue(result, vector, i);
  }
  return true;
}

}  // namespace

bool CFunctionTable::recordUncertainVarTrials(std::int32_t index, std::int32_t trial,
                                              std::int32_t count, std::int32_t base,
                                              const Value& result) {
  UncertainVarTable& registry = context->model->registry();
  if (!context->trialRecording || registry.trialCount <= 0 || trial > registry.trialCount)
    return false;
  UncertainVar* variable = registry.at(index);
  if (!variable) {
    context->setError(kErrorInvalidQorDefinition);
    return false;
  }
  return storeTrialValues(*context, variable->trialValues, variable->recordedLength,
                          registry.trialCount, trial, count, base, result);
}

bool CFunctionTable::recordUncertainFunctionTrials(std::int32_t index, std::int32_t trial,
                                                   std::int32_t count, std::int32_t base,
                                                   const Value& result) {
  UncertainVarTable& registry = context->model->registry();
  if (result.kind != kind::array || !result.array || !context->trialRecording ||
      registry.trialCount <= 0 || trial > registry.trialCount)
    return false;
  UncertainFunction* function = registry.uncertainFunctionAt(index);
  if (!function) {
    context->setError(kErrorInvalidQorDefinition);
    return false;
  }
  if (!function->allocTrials(registry.trialCount)) {
    context->setError(kErrorNotEnoughMemory);
    return false;
  }
  const ValueArray& cells = *result.array;
  // Calls write(j, cell) for the cells row by row, j from 1, up to the
  // function's cell count.
  auto forEachOutputCell = [&](auto write) {
    std::int32_t j = 0;
    for (std::int32_t r = 0; r < cells.rows; ++r)
      for (std::int32_t c = 0; c < cells.columns; ++c)
        if (++j <= function->cellCount) write(j, cells.at(r, c));
  };
  if (trial >= 1) {
    double* row = function->trialValues[trial];
    forEachOutputCell([&](std::int32_t j, const Value& cell) {
      row[j] = cell.kind == kind::number ? cell.number : kNoTrialValue;
    });
    return true;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int64_t at = static_cast<std::int64_t>(base) + i;
    if (at < 1 || at > registry.trialCount) continue;
    double* row = function->trialValues[at];
    forEachOutputCell([&](std::int32_t j, const Value& cell) {
      row[j] = passTrialValue(cell, trialVectorOfLength(cell, count), i);
    });
  }
  return true;
}

bool CFunctionTable::recordModelFunctionTrials(std::int32_t index, std::int32_t trial,
                                               std::int32_t count, std::int32_t base,
                                               const Value& result, std::int32_t threadSlot) {
  UncertainVarTable& registry = context->model->registry();
  ModelFunctionEntry* entry = context->model->modelFunctions().at(index);
  if (!entry) {
    context->setError(kErrorInvalidQorDefinition);
    return false;
  }
  if (threadSlot < 0 || context->resultCopy) {
    entry->result.setContext(context);
    entry->result.assign(result);
  }
  if (result.kind == kind::array || !context->trialRecording || registry.trialCount <= 0 ||
      trial > registry.trialCount)
    return true;
  return storeTrialValues(*context, entry->trialValues, entry->recordedLength,
                          registry.trialCount, trial, count, base, result);
}

}  // namespace kelvo
