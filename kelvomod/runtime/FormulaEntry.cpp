/*
 * Releases the statistics and per-thread state of a formula entry and collects the parametric
 * dimensions it depends on.
 */
#include "kelvomod/runtime/FormulaEntry.h"

#include "kelvomod/model/dimensions/Dimension.h"

#include <algorithm>

namespace kelvo {

// The block state and row count are cleared even when keep is set, so neither describes blocks
// that are gone.
void IndexRange::releaseBlocks(bool keep) {
  blocks.clear();
  if (!keep) {
    keptBuffer.reset();
    span = 0;
  }
  blockState = 0;
  blockRows = 0;
}

void IndexRange::releaseValues(bool keep) {
  means.reset();
  variances.reset();
  if (!keep) {
    keptBuffer.reset();
    span = 0;
  }
  blockRows = 0;
  blockState = 0;
  valueState = 0;
}

FormulaEntry::~FormulaEntry() {
  // The lists hold pointers to owned objects, which are deleted here before the lists themselves
  // go.
  deleteAllEntries(statisticRefs);
  deleteAllEntries(sortedRefs);
}

void FormulaEntry::noteDependence(Dimension* r, std::int32_t type) {
  if (!r || r->kind != dimensionkind::parametric || r->fixed) return;
  if (r->isExcludedFor(type)) return;
  if (!dimensions) dimensions = std::make_unique<std::vector<Dimension*>>();
  if (std::find(dimensions->begin(), dimensions->end(), r) == dimensions->end())
    dimensions->push_back(r);
}

void FormulaEntry::releaseThreadState() {
  for (SymbolList& list : symbolLists) list.releaseSlots();
}

}  // namespace kelvo
