/*
 * Sets up a reduction record, picks the value a thread works on, and frees the per-run arrays
 * while keeping the single-threaded values.
 */
#include "kelvomod/runtime/ReductionEntry.h"

#include "kelvomod/runtime/Context.h"

namespace kelvo {

ReductionEntry::ReductionEntry(Context* c, std::int32_t callCode, Symbol* call)
    : value(c), secondValue(c), context(c), code(callCode), callSymbol(call), cube(c) {}

void ReductionEntry::releaseRunData() {
  for (auto& values : slotValues) values.reset();
  for (auto& list : trialLists) list.clear();
}

Value& ReductionEntry::valueForSlot(std::int32_t slot) {
  // With four threads, slot 4 fails this test and gets the shared value.
  const bool hasSlot = slot >= 0 && slotValues[0] && context && slot < context->threadCount;
  return hasSlot ? slotValues[0][static_cast<std::size_t>(slot)] : value;
}

}  // namespace kelvo
