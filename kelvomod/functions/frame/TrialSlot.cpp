/*
 * Gathers the thread's position in a simulation into one record, and tests trial vectors against
 * the number of trials evaluated at once. The slot found first selects the trial position, and the
 * same look-up yields the formula index for the optional entry.
 */
#include "kelvomod/functions/frame/TrialSlot.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/TrialInfo.h"

namespace kelvo {

TrialSlot currentTrialSlot(Context& context, bool withEntry) {
  TrialSlot t;
  std::int32_t* formulaIndex = nullptr;
  t.slot = context.threadState(nullptr, &formulaIndex);
  const TrialPosition position = context.trialInfo().at(t.slot);
  // With no simulation record, a trial count of 1 becomes 0, while a count of 1 inside a
  // simulation stays 1; callers can thus tell the two apart.
  t.trialCount = context.simulation || position.trialCount > 1 ? position.trialCount : 0;
  t.trialOffset = position.trialOffset;
  t.trialIndex = position.currentTrial;
  if (withEntry && context.formulaTable && formulaIndex)
    t.entry = context.formulaTable->find(*formulaIndex);
  return t;
}

bool trialVectorFits(const VectorValue& trials, std::int32_t count) {
  // A call for 1000 trials needs exactly 1000 elements, but a call for one trial also accepts a
  // vector of 1000.
  return trials.isUsable() && (count > 1 ? trials.count == count : trials.count >= count);
}

}  // namespace kelvo
