/*
 * Reads the position in a run of optimizations from the context's dimension set, and flags
 * formulas that depend on it while an analysis registers them.
 */
#include "kelvomod/uncertainty/optimization/OptimizationRun.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

ParameterRun currentOptimization(Context& context) {
  const DimensionSet& dimensions = *context.dimensions;
  return {dimensions.currentRun6(-1), dimensions.runCount6()};
}

bool markOptimizationRead(FunctionCall& call, bool markTable) {
  Context& c = *call.context;
  const bool analysis = c.evalMode == kind::degreeMap || c.evalMode == kind::dependencySet;
  // On false the scratch value stays as the caller left it. On true it is replaced, so callers set
  // their value first and mark afterwards.
  if (!analysis || !c.registrationPass || currentTrialSlot(c, false).trialCount != 0) return false;
  if (markTable && c.formulaTable) c.formulaTable->optimizationDependent = 1;
  call.scratch.setKind(static_cast<ValueKind>(c.evalMode));
  return true;
}

}  // namespace kelvo
