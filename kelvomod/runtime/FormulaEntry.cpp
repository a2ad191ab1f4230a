#include "kelvomod/runtime/FormulaEntry.h"

#include "kelvomod/model/dimensions/Dimension.h"

#include <algorithm>

namespace kelvo {

FormulaEntry::~FormulaEntry() {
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
  for (SymbolList& list : symbolLists) list.slotCursors = {};
}

}  // namespace kelvo
