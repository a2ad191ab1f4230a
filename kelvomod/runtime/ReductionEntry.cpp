#include "kelvomod/runtime/ReductionEntry.h"

namespace kelvo {

ReductionEntry::ReductionEntry(Context* c, std::int32_t callCode, Symbol* call)
    : value(c), secondValue(c), context(c), code(callCode), callSymbol(call) {}

void ReductionEntry::releaseRunData() {
  for (auto& values : slotValues) values.reset();
  for (auto& list : trialLists) list.clear();
}

}  // namespace kelvo
