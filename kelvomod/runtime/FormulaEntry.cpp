#include "kelvomod/runtime/FormulaEntry.h"

#include "kelvomod/model/Dimension.h"

#include <algorithm>

namespace kelvo {
namespace {

constexpr std::int32_t kParametricDimension = 5;

// Whether a dimension is excluded for an aggregation type.
bool excludedFor(const Dimension& r, std::int32_t type) {
  switch (type) {
    case 2:
    case 7:
      return r.excludedA != 0;
    case 6:
      return r.excludedB != 0;
    case 8:
    case 10:
      return r.excludedC != 0;
    default:
      return false;
  }
}

}  // namespace

FormulaEntry::~FormulaEntry() {
  deleteAllEntries(statisticRefs);
  deleteAllEntries(sortedRefs);
}

void FormulaEntry::noteDependence(Dimension* r, std::int32_t type) {
  if (!r || r->kind != kParametricDimension || r->fixed) return;
  if (excludedFor(*r, type)) return;
  if (!dimensions) dimensions = std::make_unique<std::vector<Dimension*>>();
  if (std::find(dimensions->begin(), dimensions->end(), r) == dimensions->end())
    dimensions->push_back(r);
}

void FormulaEntry::releaseThreadState() {
  for (SymbolList& list : symbolLists) list.slotCursors = {};
}

}  // namespace kelvo
