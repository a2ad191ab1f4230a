/*
 * Steps through the combinations of several index sets by moving the current positions stored in
 * the sets themselves, so storing a selection in one of them for the same slot between two
 * advances changes the sequence.
 */
#include "kelvomod/model/dimensions/MultiIndex.h"

#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/model/dimensions/IndexSet.h"

namespace kelvo {

bool MultiIndex::init(const std::vector<IndexSet*>& list, std::int32_t threadSlot) {
  slot = threadSlot;
  sets = list;
  return reset();
}

bool MultiIndex::reset() {
  count = static_cast<std::int32_t>(sets.size());
  total = 1;
  bool fits = true;
  for (IndexSet* set : sets) {
    // After an overflow the product is left alone, but the loop goes on so that the remaining sets
    // are put at 0 as well.
    if (fits && !multiplyElementCounts(total, set->count, total)) fits = false;
    set->setCurrentPosition(0, slot);
  }
  if (!fits) total = 0;
  return fits;
}

bool MultiIndex::advance() {
  for (IndexSet* set : sets) {
    const std::int32_t position = set->currentPositionFor(slot);
    // With counts 2 and 3, positions (1, 0) become (0, 1), and (1, 2) wraps to (0, 0) and gives
    // false.
    if (position < set->count - 1) {
      set->setCurrentPosition(position + 1, slot);
      return true;
    }
    set->setCurrentPosition(0, slot);
  }
  return false;
}

}  // namespace kelvo
