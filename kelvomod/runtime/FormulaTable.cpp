/*
 * Keeps the formula entries and reduction records of a run and looks entries up by index or cell.
 * Owned objects sit in the lists and singleEntry, while entries, reductionArray and
 * notedReductions only borrow pointers to them. The constructor lends notedReductions to the
 * context and the destructor takes it back. Tearing down releases thread state before it deletes
 * the objects which that step visits.
 */
#include "kelvomod/runtime/FormulaTable.h"

#include "kelvomod/runtime/Context.h"

#include <algorithm>

namespace kelvo {

FormulaTable::FormulaTable(Context* owner) : context(owner) {
  if (context) context->reductionRanges = &notedReductions;
}

FormulaTable::~FormulaTable() {
  destroy();
  // The context may point to a different list by now, and that pointer must survive.
  if (context && context->reductionRanges == &notedReductions) context->reductionRanges = nullptr;
}

FormulaEntry* FormulaTable::find(std::int32_t index) const {
  if (index < 0) return nullptr;
  // An index below count is answered from the array alone, even when its element is null.
  if (index < count) return entries[static_cast<std::size_t>(index)];
  for (std::int32_t i = 0; i < count; ++i) {
    FormulaEntry* e = entries[static_cast<std::size_t>(i)];
    // With count 50, a range with first 60 and span 5 answers for 60 to 63.
    if (e && e->indexRange && !(e->flags & entryflag::noIndexRange) && e->indexRange->covers(index))
      return e;
  }
  return nullptr;
}

std::int32_t FormulaTable::findCell(const CellRef& cell, bool useSecond) const {
  for (std::int32_t i = 0; i < count; ++i) {
    const FormulaEntry* e = entries[static_cast<std::size_t>(i)];
    if (!e) continue;
    const CellRef* candidate = useSecond ? e->secondCell.get() : &e->cell;
    if (candidate && candidate->equals(cell)) return i;
  }
  return -1;
}

std::int32_t FormulaTable::findByLocation(const CellRef& location, bool useSecond) const {
  return findCell(location, useSecond);
}

std::int32_t FormulaTable::findByCell(std::uint8_t sheet, std::int32_t row, std::int16_t column,
                                      std::uint8_t book, bool useSecond) const {
  return findCell(CellRef{book, sheet, row, column, 0}, useSecond);
}

bool FormulaTable::entryIsActive(const FormulaEntry* entry, const Context* c) const {
  return entry && entry->active && tracking && c && !c->trackingSuspended;
}

ReductionEntry* FormulaTable::addEntry(std::int32_t code, Symbol* symbol) {
  auto* entry = new ReductionEntry(context, code, symbol);
  reductionList.append(entry);
  return entry;
}

bool FormulaTable::recordReductionCell(const ReductionEntry& e) {
  for (ReductionCell* r = reductionCells.first(); r; r = reductionCells.next()) {
    if (!r->cell.equals(e.cell)) continue;
    // The clamp keeps the search inside the eight-code array whatever count holds.
    const auto used = r->codes.begin() + std::clamp(r->count, 0, ReductionCell::kCodeLimit);
    if (std::find(r->codes.begin(), used, e.code) != used) return false;
    if (r->count <= 0 || r->count >= ReductionCell::kCodeLimit) return false;
    r->codes[static_cast<std::size_t>(r->count++)] = e.code;
    return true;
  }
  // Only a cell without a record gets here, since the loop returns at the first matching cell.
  if (e.cell.sheet == 0 || e.cell.row < 1 || e.cell.column < 1) return false;
  auto* r = new ReductionCell;
  r->cell = e.cell;
  r->count = 1;
  r->codes[0] = e.code;
  reductionCells.append(r);
  return true;
}

template <class Visit>
void FormulaTable::forEachEntry(Visit visit) {
  for (RangeList<FormulaEntry>& list : entryLists)
    for (FormulaEntry* e = list.first(); e; e = list.next()) visit(*e);
  if (singleEntry) visit(*singleEntry);
}

void FormulaTable::releaseThreadState() {
  reductionList.releaseSlots();
  reductionCells.releaseSlots();
  forEachEntry([](FormulaEntry& e) { e.releaseThreadState(); });
  // Both limits are checked because reductionCount is kept apart from the vector's size.
  for (std::int32_t i = 0; i < reductionCount && static_cast<std::size_t>(i) < reductionArray.size(); ++i)
    if (ReductionEntry* r = reductionArray[static_cast<std::size_t>(i)]) r->releaseRunData();
}

void FormulaTable::destroy() {
  // This must come first: it walks the entries and reductionArray, whose pointers would dangle
  // once the owning lists below are emptied.
  releaseThreadState();
  for (auto& list : locationLists) deleteAllEntries(list);
  for (auto& list : entryLists) deleteAllEntries(list);
  singleEntry.reset();
  entries = {};
  count = 0;
  // The entries noted here belong to reductionList and are deleted once, with that list.
  notedReductions.destroy();
  deleteAllEntries(reductionList);
  reductionArray = {};
  reductionCount = 0;
  deleteAllEntries(reductionCells);
}

}  // namespace kelvo
