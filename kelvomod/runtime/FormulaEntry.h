#pragma once
// One model formula of the formula table, looked up by the formula index
// that the evaluating thread works on. The model reader fills the entry;
// the uncertainty functions and the dimension functions annotate it.

#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/RangeList.h"
#include "kelvomod/runtime/SymbolList.h"
#include "kelvomod/runtime/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Dimension;

// The per-element statistics of a dimensioned uncertain output, owned by
// its formula entry. The entry also answers for the run of formula indexes
// first to first + span - 2, span being the output's element count.
struct IndexRange {
  IndexRange() = default;
  ~IndexRange() {
    releaseBlocks(false);
    releaseValues(false);
    for (auto& list : locations) deleteAllEntries(list);
  }
  IndexRange(const IndexRange&) = delete;
  IndexRange& operator=(const IndexRange&) = delete;

  // Whether the range covers index.
  bool covers(std::int32_t index) const {
    return first <= index && std::int64_t{index} <= std::int64_t{first} + span - 2;
  }
  // Frees the blocks (and the block matrix); unless keep, also the kept
  // buffer, and the element count becomes 0. The block row count and the
  // block state become 0.
  void releaseBlocks(bool keep);
  // Releases the per-element mean and variance Values and frees both
  // arrays; unless keep, also the kept buffer, and the element count
  // becomes 0. The block row count and both state fields become 0; the
  // blocks are not touched.
  void releaseValues(bool keep);

  std::int32_t first = 0;
  std::array<RangeList<CellLocation>, 2> locations;  // owned locations
  // The output's dimensions, whose current positions designate an element
  // (not owned).
  DimensionList outputDimensions;
  std::int32_t blockRows = 0;
  std::int32_t span = 0;  // element count
  std::int32_t blockState = 0;
  std::unique_ptr<double[]> keptBuffer;
  // blockRows x span blocks, row by row; each null or owned.
  std::vector<std::unique_ptr<double[]>> blocks;
  std::int32_t valueState = 0;
  std::unique_ptr<Value[]> means;      // span Values, or null
  std::unique_ptr<Value[]> variances;  // span Values, or null
  std::unique_ptr<double[]> extraBlock;
};

namespace entryflag {
inline constexpr std::int32_t noIndexRange = 0x2;  // never answers for an index range
// The structure analysis can follow the formula as it stands; cleared when
// the formula's ranges are found at run time.
inline constexpr std::int32_t fixedStructure = 0x80;
// The formula reads constant data only; cleared when a cube finds a
// computed cell among its values.
inline constexpr std::int32_t constantData = 0x100;
inline constexpr std::int32_t cube = 0x200;  // the formula builds a cube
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
  // Simulation outputs: the entry's role (10 a simulation output; 3, 4, 8
  // and 9 keep value-at-risk levels as given), how many values were summed
  // into `value` while the entry was not active, and the statistic codes
  // that other formulas read from the entry (their indexes + 1 are in
  // their statisticRefs).
  std::int32_t role = 0;
  std::int32_t accumulatedCount = 0;
  std::vector<std::int32_t> statisticRequests;
  // The display name and the property numbers that a QorOutput call gives
  // the output; the name is set once.
  std::optional<std::wstring> outputName;
  std::vector<double> sixSigmaParameters;
  std::vector<double> convergenceParameters;
};

}  // namespace kelvo
