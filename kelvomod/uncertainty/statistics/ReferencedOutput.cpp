#include "kelvomod/uncertainty/statistics/ReferencedOutput.h"

#include <new>

#include "kelvomod/numeric/statistics/DimensionedStatistic.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/TrialSlot.h"

namespace kelvo {
namespace {

// Roles whose value-at-risk levels are taken as given (3 and 4 also read
// the upper tail for the conditional value at risk).
bool keepsRiskLevel(std::int32_t role) { return role == 3 || role == 4 || role == 8 || role == 9; }
bool readsUpperTail(std::int32_t role) { return role == 3 || role == 4; }
constexpr std::int32_t kSimulationOutputRole = 10;
constexpr std::int32_t kStatisticsRefusedRun = 10;

// The formula entry that the output's location has cached, or null.
FormulaEntry* cachedEntry(const Context& context, const Value& output) {
  const CellLocation* location = output.location.get();
  if (!context.formulaTable || !location || !location->mask || location->mask->formulaEntry < 0)
    return nullptr;
  return context.formulaTable->find(location->mask->formulaEntry);
}

// The index of the formula entry of the output's first cell; -1 when there
// is no location or no entry there.
std::int32_t entryIndexOfCell(const Context& context, const Value& output) {
  const CellLocation* location = output.location.get();
  if (!context.formulaTable || !location) return -1;
  return context.formulaTable->findByCell(location->sheet, location->row, location->column,
                                          location->book, false);
}

// Refuses the statistic: error 82 at the current formula, the result #REF!.
bool refuseStatistic(Context& context, Value& scratch, Symbol* symbol) {
  context.setErrorForSymbol(kErrorOutputDependsOnStatistics, nullptr, symbol);
  scratch.setError(errorvalue::ref);
  return true;
}

}  // namespace

bool referenceStatistic(Context& context, const Value& output, TrialStatistic code, double x,
                        double a, double b) {
  Value* scratch = nullptr;
  Symbol* symbol = nullptr;
  context.threadScratch(&scratch, &symbol);
  if (!scratch) return false;
  FormulaEntry* referenced = cachedEntry(context, output);
  FormulaEntry* current = currentTrialSlot(context, true).entry;

  if ((!current || context.runKind == kStatisticsRefusedRun) && code != trialstat::mean)
    return refuseStatistic(context, *scratch, symbol);
  if (current && current->role == kSimulationOutputRole)
    return refuseStatistic(context, *scratch, symbol);
  if (current && (code == trialstat::valueAtRisk || code == trialstat::condValueAtRisk)) {
    if (code == trialstat::condValueAtRisk && readsUpperTail(current->role))
      code = trialstat::upperCondValueAtRisk;
    if (!keepsRiskLevel(current->role)) x = 1 - x;
  }
  if (!referenced) return false;

  if (referenced->indexRange)
    return evaluateDimensionedStatistic(&context, referenced->indexRange.get(), code, x, a, b);
  if (referenced->value.kind == kind::valueVector) {
    const auto* trials = static_cast<const CVarVec*>(referenced->value.payload.get());
    if (!trials) return false;
    trials->evaluateStatistic(*scratch, code, x, a, b);
    if (context.reindexDerivatives && current &&
        (scratch->kind == kind::gradient || scratch->kind == kind::hessian))
      return context.remapDerivatives(referenced->selection, *scratch, current->selection);
    return true;
  }
  if (code != trialstat::mean) return false;
  if (context.formulaTable->entryIsActive(referenced, &context)) {
    scratch->assign(referenced->value);
    return true;
  }
  // The value is a sum of accumulatedCount values.
  const Value& mean = divide(referenced->value, referenced->accumulatedCount);
  if (&mean != scratch) scratch->assign(mean);
  return true;
}

std::int32_t registerStatisticRequest(Context& context, Value& output, TrialStatistic code) {
  const std::int32_t i = entryIndexOfCell(context, output);
  if (i < 0) {
    context.setError(kErrorUncertainFunctionIndex);
    return -1;
  }
  CellLocation& location = *output.location;
  if (!location.mask) {
    location.mask.reset(new (std::nothrow) CellMask(&location));
    if (!location.mask) {
      context.setError(kErrorNotEnoughMemory);
      return -1;
    }
  }
  location.mask->formulaEntry = i;
  if (FormulaEntry* current = currentTrialSlot(context, true).entry) {
    current->statisticRefs.append(new std::int32_t(i + 1));
    current->flags &= ~entryflag::fixedStructure;
  }
  if (FormulaEntry* entry = context.formulaTable->find(i)) entry->statisticRequests.push_back(code);
  return i;
}

bool referenceDependencyList(Context& context, const Value& output) {
  Value* scratch = nullptr;
  context.threadScratch(&scratch);
  if (!scratch) return false;
  scratch->setInteger(0);
  if (output.kind != kind::dimensionList) return true;
  if (!output.location) {
    context.setError(kErrorUncertainFunctionIndex);
    return false;
  }
  const std::int32_t i = entryIndexOfCell(context, output);
  const FormulaEntry* entry = i >= 0 ? context.formulaTable->find(i) : nullptr;
  if (!entry || !entry->indexRange) {
    context.setError(kErrorCubeOutputInStatistics);
    return false;
  }
  if (!scratch->setKind(kind::dimensionList) || !scratch->payload) return false;
  auto& list = static_cast<DimensionListValue&>(*scratch->payload);
  list.dimensions.assign(entry->indexRange->outputDimensions.dimensions.begin(),
                         entry->indexRange->outputDimensions.dimensions.end());
  return true;
}

}  // namespace kelvo
