/*
 * Evaluates one call of an alternate-parameter function. runAltEntry first settles the cases that
 * need no draw, such as a wrong argument count, the analysis modes and registration; it then
 * parses properties, named quantities and percentile pairs and passes them to drawTrials through a
 * SolvedParameters object. That object solves the natural parameters for a selected trial and
 * leaves them in the inherited values_. It holds references to the setting and the parsed pairs,
 * which sit on runAltEntry's stack, so it must not outlive that call.
 */
#include "kelvomod/uncertainty/alt/AltEntryFrame.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/alt/AltEntryTable.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialDraws.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <cmath>

namespace kelvo {
namespace {

double quantityAt(const AltQuantity& q, std::int32_t j) {
  return q.trials ? q.trials->element(j) : q.number;
}

bool quantityFits(const AltQuantity& q, std::int32_t count) {
  return !q.trials || trialVectorFits(*q.trials, count);
}

// One trial vector anywhere makes the parameters vary, so a single hit settles the answer.
bool noTrialVector(const AltPercentiles& pairs, const AltQuantities& quantities) {
  for (const AltPercentile& pair : pairs)
    if (pair.value.trials) return false;
  for (const AltQuantity& q : quantities)
    if (q.trials) return false;
  return true;
}

// The natural parameters of each trial, solved from the call's quantities
// at that trial. The solver starts from the quantities as the call gives
// them in every trial it runs in.
class SolvedParameters final : public TrialParameters {
 public:
  SolvedParameters(const AltEntry& entry, const TrialDrawSetting& setting,
                   const AltPercentiles& pairs, const AltQuantities& quantities)
      : entry_(entry),
        setting_(setting),
        pairs_(pairs),
        quantities_(quantities),
        constant_(noTrialVector(pairs, quantities)) {}

  bool constant() const override { return constant_; }

  // Returns false when the solver refuses this trial's quantities; values_ then keeps its earlier
  // content, because it is written only after a successful solve.
  bool selectTrial(std::int32_t j) override {
    // Plain numbers cannot differ between trials, so the values_ left by trial 1 are reused and
    // the solver does not run again.
    if (j > 1 && constant_) return true;
    AltPoints points;
    for (std::size_t k = 0; k < kAltMaxPairs; ++k)
      points[k] = {pairs_[k].probability, quantityAt(pairs_[k].value, j)};
    AltValues values;
    for (std::size_t k = 0; k < kAltMaxQuantities; ++k) values[k] = quantityAt(quantities_[k], j);
    if (entry_.solve(points, values) != AltSolverStatus::solved) return false;
    // The given-only slots come first and are skipped: for QorGammaAlt, with 2 given-only slots
    // and 2 pairs, slots 2 and 3 (shape, scale) become values_[0] and values_[1].
    for (std::int32_t i = 0; i < entry_.pairCount; ++i)
      values_[i] = values[entry_.givenOnlyCount + i];
    keepDistribution(setting_.member, values_, setting_.variable, setting_.trial, setting_.context);
    return true;
  }

 private:
  const AltEntry& entry_;
  const TrialDrawSetting& setting_;
  const AltPercentiles& pairs_;
  const AltQuantities& quantities_;
  const bool constant_;
};

bool quantitiesFit(const AltPercentiles& pairs, const AltQuantities& quantities,
                   std::int32_t count) {
  for (const AltPercentile& pair : pairs)
    if (!quantityFits(pair.value, count)) return false;
  for (const AltQuantity& q : quantities)
    if (!quantityFits(q, count)) return false;
  return true;
}

}  // namespace

Value* runAltEntry(std::int32_t id, std::int32_t variableIndex, std::int32_t argc, Value* args,
                   Context* context) {
  // Built before the null test because even that error is returned through it.
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const AltEntry* entry = findAltEntry(id);
  if (!entry) {
    // Every alternate-parameter function has its row.
    c.setError(kErrorInternal, L"an alternate-parameter function without its entry");
    return call.error(errorvalue::value);
  }
  const TrialSlot trial = currentTrialSlot(c, true);
  UncertainVar* variable = uncertainVariableAt(c, variableIndex);
  // Each pair takes two arguments, so a row with 4 pairs needs 8 leading arguments; property
  // arguments start after them.
  const std::int32_t leading = 2 * entry->pairCount;

  // Must precede the loops and parsers below, which read args[0] to args[leading - 1] without
  // checking argc.
  if (argc < leading) {
    c.setError(kErrorWrongArgumentCount, entry->name);
    return call.error(errorvalue::na);
  }
  if (unionDependenciesOfArgs(argc, args, true)) return call.result();
  if (trial.trialCount == 0 &&
      (c.evalMode == kind::linearityNode || c.evalMode == kind::degreeMap) &&
      analysisOverArguments(argc, args, true, entry->name)) {
    markVariableDecisionDependent(c, variableIndex);
    return call.result();
  }
  // Registration returns before anything is parsed or solved here, so quantities that the solver
  // would refuse do not stop it.
  if (c.evalMode == kind::degreeMap && trial.trialCount > 0 && c.registrationPass) {
    registerUncertainVariable(c, variableIndex, entry->typeCode, leading, argc, args, call.scratch);
    return call.result();
  }

  PropertySet properties;
  if (!parsePropertyArguments(c, leading, argc, args, properties))
    return call.error(errorvalue::num);
  // An error among the leading arguments is passed on as it is; the parsers below would answer
  // with a value error instead.
  for (std::int32_t i = 0; i < leading; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  AltQuantities quantities;
  AltPercentiles pairs;
  if (!parseNamedQuantities(leading, args, entry->names, quantities) ||
      !parseQuantityAliases(leading, args, entry->aliases, quantities) ||
      !parsePercentilePairs(leading, args, pairs))
    return call.error(errorvalue::value);
  // A finite lock value wins once the pairs have parsed, but before the length checks and the
  // solver, so a locked call answers even when its quantities have no solution.
  if (std::isfinite(properties.lockValue)) return call.number(properties.lockValue);

  // Outside a simulation the call counts as one trial, so vector lengths are checked against 1.
  const std::int32_t count = trial.trialCount > 0 ? trial.trialCount : 1;
  if (!quantitiesFit(pairs, quantities, count) || !properties.perTrialLengthsFit(count))
    return call.error(errorvalue::value);
  const TrialDrawSetting setting{c, entry->family(), variableIndex, variable, trial};
  SolvedParameters parameters(*entry, setting, pairs, quantities);
  return drawTrials(call, setting, properties, parameters);
}

}  // namespace kelvo
