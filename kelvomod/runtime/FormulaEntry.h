#pragma once
// One model formula of the formula table, looked up by the formula index
// that the evaluating thread works on. The model reader fills the entry;
// the uncertainty functions and the dimension functions annotate it.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/RangeList.h"
#include "kelvomod/runtime/SymbolList.h"
#include "kelvomod/runtime/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class Dimension;

// The run of formula indexes that one entry answers for: first to
// first + span - 2.
struct IndexRange {
  IndexRange() = default;
  ~IndexRange() {
    for (auto& list : locations) deleteAllEntries(list);
  }
  IndexRange(const IndexRange&) = delete;
  IndexRange& operator=(const IndexRange&) = delete;

  // Whether the range covers index.
  bool covers(std::int32_t index) const {
    return first <= index && std::int64_t{index} <= std::int64_t{first} + span - 2;
  }

  std::int32_t first = 0;
  std::int32_t span = 0;
  std::array<RangeList<CellLocation>, 2> locations;  // owned locations
};

namespace entryflag {
inline constexpr std::int32_t noIndexRange = 0x2;  // never answers for an index range
}  // namespace entryflag

struct FormulaEntry {
  FormulaEntry() = default;
  ~FormulaEntry();
  FormulaEntry(const FormulaEntry&) = delete;
  FormulaEntry& operator=(const FormulaEntry&) = delete;

  // Notes that the entry depends on a parametric dimension r, unless r is
  // locked or excluded for the aggregation type; each dimension once.
  void noteDependence(Dimension* r, std::int32_t type);
  // Frees the per-thread state: the slot cursors of both symbol lists.
  void releaseThreadState();

  std::int32_t flags = 0;
  std::wstring name;
  CellRef cell;                          // the entry's cell
  std::unique_ptr<CellRef> secondCell;   // or null
  std::int32_t kind = 0;                 // set by the model reader
  std::wstring text;
  Value value;
  std::array<SymbolList, 2> symbolLists;
  IndexSelection selection;
  RangeList<std::int32_t> statisticRefs;  // index + 1 of the entries its statistics refer to
  RangeList<std::int32_t> sortedRefs;     // ascending, without duplicates
  std::uint8_t active = 0;
  CellLocation location;
  std::unique_ptr<IndexRange> indexRange;  // or null
  // Dimensions the entry depends on, created on first use; not owned.
  std::unique_ptr<std::vector<Dimension*>> dimensions;
  std::vector<std::unique_ptr<Value>> slotValues;  // one per worker-thread slot
};

}  // namespace kelvo
