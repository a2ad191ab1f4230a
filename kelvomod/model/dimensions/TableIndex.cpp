/*
 * Finds the table row that belongs to a combination of current positions. buildFromRecords maps
 * each combination in a table to its row, linearIndex turns the positions of the index sets, or of
 * the dimensions when there are no sets, into one number, and rowOf looks that number up in
 * records. selectByValues moves the sets to the values of given symbols. The fixed and aggregated
 * marks are stored in the index sets, so table indexes that share a set also share its marks.
 */
#include "kelvomod/model/dimensions/TableIndex.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>

namespace kelvo {

namespace {

// The fixed or aggregated mark of the set for the slot.
std::uint8_t& indexSetMark(IndexSet& set, std::int32_t slot, bool aggregated) {
  const auto& perThread = aggregated ? set.aggregatedMarkPerThread : set.fixedMarkPerThread;
  if (slot >= 0 && slot < set.threadSlots && perThread) return perThread[slot];
  return aggregated ? set.aggregatedMark : set.fixedMark;
}

}  // namespace

bool TableIndex::bindRowColumn(Context* c, IndexSet* rows, IndexSet* columns) {
  if (!c || (!rows && !columns)) return false;
  positional = 1;
  elementCount = 0;
  recordCount = 0;
  valueHeader.clear();
  indexSets.clear();
  dimensions.clear();
  records.clear();
  context = c;
  rowSet = rows;
  columnSet = columns;
  return true;
}

bool TableIndex::buildFromRecords(Context* c, const std::vector<Dimension*>& dims,
                                  const ValueArray& table, const wchar_t* header) {
  context = c;
  positional = 0;
  recordCount = std::max(table.rows - 1, 0);
  dimensions = dims;
  if (static_cast<std::size_t>(table.columns) != dimensions.size()) return false;
  if (header) valueHeader = header;
  // Row 0 is skipped, so record rows count from 1.
  for (std::int32_t r = 1; r < table.rows; ++r) {
    for (std::int32_t j = 0; j < table.columns; ++j) {
      const Value& cell = table.at(r, j);
      if (cell.kind != kind::text) return false;
      const std::int32_t number =
          dimensions[static_cast<std::size_t>(j)]->elementIndexOf(cell.text);
      if (number <= 0) return false;
      // The dimension's single-threaded index serves as working space for linearIndex(-1) below;
      // the loop after the records puts it back to 0.
      dimensions[static_cast<std::size_t>(j)]->putIndex(number - 1, -1);
    }
    const std::int32_t position = linearIndex(-1);
    // addRecord refuses a position already present, so two rows with the same combination fail the
    // build.
    if (position < 0 || !addRecord(position, r)) return false;
  }
  std::int64_t product = 1;
  for (Dimension* d : dimensions) {
    d->putIndex(0, -1);
    // Capping at each step keeps the product in range: counts 100000 and 100000 give 2147483647,
    // not 10000000000.
    product = std::min<std::int64_t>(product * d->count, 2147483647);
  }
  elementCount = static_cast<std::int32_t>(product);
  return elementCount > 1;
}

bool TableIndex::addRecord(std::int32_t position, std::int32_t recordRow) {
  if (!records.emplace(position, recordRow).second) return false;
  recordCount = static_cast<std::int32_t>(records.size());
  return true;
}

std::int32_t TableIndex::linearIndex(std::int32_t slot) const {
  std::vector<std::int64_t> positions;
  std::vector<std::int64_t> sizes;
  if (!indexSets.empty()) {
    for (const IndexSet* set : indexSets) {
      positions.push_back(set->currentPositionFor(slot));
      sizes.push_back(set->count);
    }
  } else {
    for (const Dimension* d : dimensions) {
      positions.push_back(d->currentIndex(slot));
      sizes.push_back(d->count);
    }
  }
  if (positions.empty()) return -1;
  std::int64_t result = positions.back();
  if (result < 0) return -1;
  for (std::size_t k = positions.size() - 1; k-- > 0;) {
    if (positions[k] < 0) return -1;
    // Sizes 4 and 5 with positions 3 and 2 give 3 + 2 * 4 = 11. The check after each step keeps
    // the 64-bit product from overflowing.
    result = positions[k] + result * sizes[k];
    if (result > 2147483647) return -1;
  }
  return static_cast<std::int32_t>(result);
}

std::int32_t TableIndex::rowOf(std::int32_t slot) const {
  const std::int32_t position = linearIndex(slot);
  if (position < 0) return -1;
  // Without records the row follows from the position alone: position 4 is row 4 when positional,
  // else row 5, which leaves out row 0.
  if (records.empty()) return positional ? position : position + 1;
  const auto found = records.find(position);
  return found == records.end() ? -1 : found->second;
}

bool TableIndex::selectByValues(const std::vector<Symbol*>& symbols, std::int32_t slot) {
  if (symbols.size() != indexSets.size()) return false;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const Value& v = slotValueOf(*symbols[i], slot);
    // A value that is neither a number nor text leaves found at 0, so the set keeps its current
    // position.
    std::int32_t found = 0;
    if (isScalarNumberKind(v.kind))
      found = indexSets[i]->selectNumber(v.number, true, slot);
    else if (v.kind == kind::text)
      found = indexSets[i]->selectName(v.text, true, slot);
    // The select has already stored -1 in this set, so linearIndex gives -1 until it is moved
    // again; the sets after it are not searched.
    if (found == -1) return false;
  }
  return true;
}

bool TableIndex::mark(IndexSet* set, std::int32_t slot, bool aggregated) {
  if (!set || std::find(indexSets.begin(), indexSets.end(), set) == indexSets.end()) return false;
  std::uint8_t& m = indexSetMark(*set, slot, aggregated);
  // Only the call that sets the mark gets true, so a caller can tell whether it was the first.
  if (m) return false;
  m = 1;
  return true;
}

bool TableIndex::markFixed(IndexSet* set, std::int32_t slot) { return mark(set, slot, false); }

bool TableIndex::markAggregated(IndexSet* set, std::int32_t slot) { return mark(set, slot, true); }

bool TableIndex::allFixed(std::int32_t slot) const {
  // An empty list counts as all fixed.
  return std::all_of(indexSets.begin(), indexSets.end(),
                     [slot](IndexSet* set) { return indexSetMark(*set, slot, false) != 0; });
}

bool TableIndex::isFixed(IndexSet& set, std::int32_t slot) const {
  return indexSetMark(set, slot, false) != 0;
}

bool TableIndex::isAggregated(IndexSet& set, std::int32_t slot) const {
  return indexSetMark(set, slot, true) != 0;
}

void TableIndex::clearMarks(std::int32_t slot) {
  for (IndexSet* set : indexSets)
    indexSetMark(*set, slot, false) = indexSetMark(*set, slot, true) = 0;
}

}  // namespace kelvo
