/*
 * Connects a statistics function to the formula entry behind its first argument.
 * registerStatisticRequest finds that entry by cell and caches its index on the location's mask;
 * later evaluations read the index through lookUpOutput, so without it there is no entry to read
 * and the caller computes from the argument. lookUpOutput also decides refusals and adjusts
 * value-at-risk requests before referenceStatistic or referencePercentiles picks a source. Answers
 * travel in the calling thread's scratch Value, except percentiles, which go to the caller's
 * array.
 */
#include "kelvomod/uncertainty/statistics/ReferencedOutput.h"

#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/statistics/DimensionedStatistic.h"

#include <new>

namespace kelvo {
namespace {

// Roles whose value-at-risk levels are taken as given (3 and 4 also read
// the upper tail for the conditional value at risk).
bool keepsRiskLevel(std::int32_t role) { return role == 3 || role == 4 || role == 8 || role == 9; }
bool readsUpperTail(std::int32_t role) { return role == 3 || role == 4; }
// These two are equal only in value: this one is compared with a formula's role, the next with the
// context's run kind.
constexpr std::int32_t kSimulationOutputRole = 10;
constexpr std::int32_t kStatisticsRefusedRun = 10;

// The formula entry that the output's location has cached, or null.
FormulaEntry* cachedEntry(const Context& context, const Value& output) {
  // A negative index on the mask means that no entry is cached.
  const CellLocation* location = output.location.get();
  if (!context.formulaTable || !location || !location->mask || location->mask->formulaEntry < 0)
    return nullptr;
  return context.formulaTable->find(location->mask->formulaEntry);
}

// The index of the formula entry of the output's first cell; -1 when there
// is no location or no entry there.
std::int32_t entryIndexOfCell(const Context& context, const Value& output) {
  // This searches by cell and does not need the cached index, so it also works before a request
  // has been registered.
  const CellLocation* location = output.location.get();
  if (!context.formulaTable || !location) return -1;
  return context.formulaTable->findByCell(location->sheet, location->row, location->column,
                                          location->book, false);
}

// What the statistics of a call read: the referenced entry (null: none to
// read, the caller computes from the argument) and the current one; or a
// refusal, already recorded, with #REF! in the scratch Value.
struct OutputLookup {
  Value* scratch = nullptr;
  FormulaEntry* referenced = nullptr;
  FormulaEntry* current = nullptr;
  bool refused = false;
};

// The checks before a statistic is read, and the value-at-risk level and
// tail that the current formula's role asks for.
OutputLookup lookUpOutput(Context& context, const Value& output, TrialStatistic& code, double& x) {
  OutputLookup l;
  Symbol* symbol = nullptr;
  context.threadScratch(&l.scratch, &symbol);
  if (!l.scratch) return l;
  l.current = currentTrialSlot(context, true).entry;
  // The mean is let through where other statistics are refused, namely without a current formula
  // or in the refused run kind. A current formula with the simulation output role is refused even
  // the mean.
  const bool refused =
      ((!l.current || context.runKind == kStatisticsRefusedRun) && code != trialstat::mean) ||
      (l.current && l.current->role == kSimulationOutputRole);
  if (refused) {
    context.setErrorForSymbol(kErrorOutputDependsOnStatistics, nullptr, symbol);
    l.scratch->setError(errorvalue::ref);
    l.refused = true;
    return l;
  }
  // Code and level are changed in place for the caller. A level of 0.05 becomes 0.95 unless the
  // role keeps it. For roles 3 and 4 the level stays 0.05 and a conditional value at risk switches
  // to the upper tail; roles 8 and 9 keep both level and code.
  if (l.current && (code == trialstat::valueAtRisk || code == trialstat::condValueAtRisk)) {
    if (code == trialstat::condValueAtRisk && readsUpperTail(l.current->role))
      code = trialstat::upperCondValueAtRisk;
    if (!keepsRiskLevel(l.current->role)) x = 1 - x;
  }
  l.referenced = cachedEntry(context, output);
  return l;
}

}  // namespace

bool referenceStatistic(Context& context, const Value& output, TrialStatistic code, double x,
                        double a, double b) {
  const OutputLookup l = lookUpOutput(context, output, code, x);
  // A refusal counts as an answer, so that #REF! stands and the caller does not compute a number
  // in its place.
  if (l.refused) return true;
  if (!l.referenced || !l.scratch) return false;
  FormulaEntry* referenced = l.referenced;
  Value* scratch = l.scratch;

  // The per-element record takes precedence over the entry's value. Its false return, as for a
  // percentile, sends the caller to the argument's own numbers.
  if (referenced->indexRange)
    return evaluateDimensionedStatistic(&context, referenced->indexRange.get(), code, x, a, b);
  if (referenced->value.kind == kind::valueVector) {
    const auto* trials = static_cast<const CVarVec*>(referenced->value.payload.get());
    if (!trials) return false;
    trials->evaluateStatistic(*scratch, code, x, a, b);
    // Derivatives come out in terms of the output's selection and are remapped to that of the
    // formula reading them.
    if (context.reindexDerivatives && l.current &&
        (scratch->kind == kind::gradient || scratch->kind == kind::hessian))
      return context.remapDerivatives(referenced->selection, *scratch, l.current->selection);
    return true;
  }
  // Without a record or trials only the mean can be had, from the entry's value.
  if (code != trialstat::mean) return false;
  // An active entry's value is taken as it stands. Otherwise it is divided by the count: a sum of
  // 12 over 4 values gives 3.
  if (context.formulaTable->entryIsActive(referenced, &context)) {
    scratch->assign(referenced->value);
    return true;
  }
  // The value is a sum of accumulatedCount values.
  const Value& mean = divide(referenced->value, referenced->accumulatedCount);
  if (&mean != scratch) scratch->assign(mean);
  return true;
}

void referencePercentiles(Context& context, const Value& output, std::int32_t count,
                          const double* levels, double* out) {
  TrialStatistic code = trialstat::percentile;
  double x = 0;
  // The percentile code passes through the lookup unchanged, since only the value-at-risk codes
  // have their level adjusted; x is just a placeholder here.
  const OutputLookup l = lookUpOutput(context, output, code, x);
  const FormulaEntry* referenced = l.refused ? nullptr : l.referenced;
  const auto* trials =
      referenced && !referenced->indexRange && referenced->value.kind == kind::valueVector
          ? static_cast<const CVarVec*>(referenced->value.payload.get())
          : nullptr;
  // The shared pass needs stored trials and may decline. Each level is then asked for singly,
  // which repeats the lookup every time; after a refusal the entry is null and all levels become
  // NaN.
  if (trials && trials->percentilesOverTrials(count, levels, out)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    const bool answered =
        referenced && referenceStatistic(context, output, trialstat::percentile, levels[i], 0, 0);
    out[i] = answered && l.scratch->kind <= kind::number ? l.scratch->number : kNaN;
  }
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
  // This is the index that cachedEntry reads in later evaluations.
  location.mask->formulaEntry = i;
  if (FormulaEntry* current = currentTrialSlot(context, true).entry) {
    // Stored one higher than the index, so entry 0 is noted as 1.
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
  // Set before any check, so an argument that is no dependency list yields 0 and counts as
  // success.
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
