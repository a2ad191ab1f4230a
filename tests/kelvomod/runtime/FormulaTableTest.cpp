/*
 * Tests the table that holds formula entries and reduction entries for a Context. Formula entries
 * are found by position, by index range or by cell, and count as active only under certain
 * conditions. Reduction entries are created through the table, which owns them and also keeps a
 * per-cell record of their codes. The remaining tests cover dependence on dimensions and the order
 * in which table and context may be destroyed.
 */
#include "kelvomod/runtime/FormulaTable.h"

#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;

namespace {

// The context is declared before the table that points to it, so it is destroyed after the table.
class FormulaTableTest : public ::testing::Test {
 protected:
  // Adds an owned entry at the next formula index.
  FormulaEntry* addFormula() {
    // The list takes ownership, while the entries vector holds only a plain pointer for lookup by
    // position. The count has to follow the vector's size, or the new entry would not be counted.
    auto* e = new FormulaEntry;
    table.entryLists[0].append(e);
    table.entries.push_back(e);
    table.count = static_cast<std::int32_t>(table.entries.size());
    return e;
  }

  // The entry also takes the next position, so it can be found both by that and by its range.
  FormulaEntry* addRangeEntry(std::int32_t first, std::int32_t span) {
    FormulaEntry* e = addFormula();
    e->indexRange = std::make_unique<IndexRange>();
    e->indexRange->first = first;
    e->indexRange->span = span;
    return e;
  }

  Context ctx;
  FormulaTable table{&ctx};
};

}  // namespace

// An index that is a position in the table gives the entry there; a larger one is sought in the
// index ranges. A range answers from first to first + span - 2, so first 10 and span 5 cover 10 to
// 13.
TEST_F(FormulaTableTest, FindTakesTheIndexOrTheIndexRangeThatCoversIt) {
  EXPECT_EQ(table.find(0), nullptr);  // no entries
  FormulaEntry* a = addFormula();
  FormulaEntry* b = addFormula();
  FormulaEntry* ranged = addRangeEntry(10, 5);  // answers for 10 to 13
  EXPECT_EQ(table.find(0), a);
  EXPECT_EQ(table.find(1), b);
  EXPECT_EQ(table.find(2), ranged);
  const struct {
    std::int32_t index;
    FormulaEntry* entry;
  } cases[] = {{9, nullptr}, {10, ranged}, {13, ranged}, {14, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(table.find(c.index), c.entry) << c.index;

  // An entry flagged noIndexRange never answers for its range; a later one does.
  ranged->flags = entryflag::noIndexRange;
  EXPECT_EQ(table.find(11), nullptr);
  // Position 3 holds this entry. With span 2 its range ends at 11 + 2 - 2 = 11, which is why 12
  // finds nothing.
  FormulaEntry* later = addRangeEntry(11, 2);  // answers for 11 only
  EXPECT_EQ(table.find(11), later);
  EXPECT_EQ(table.find(12), nullptr);
}

// The arguments are sheet, row, column, book and a switch that selects the second cell. The result
// is a position, or -1 when nothing matches.
TEST_F(FormulaTableTest, FindByCellComparesTheFirstOrTheSecondCell) {
  FormulaEntry* first = addFormula();
  first->cell = CellRef{0, 1, 5, 2, 0};
  FormulaEntry* second = addFormula();
  second->cell = CellRef{0, 1, 7, 2, 0};
  second->secondCell = std::make_unique<CellRef>(CellRef{0, 1, 5, 2, 0});
  // Both entries mention the cell in row 5, one as its first cell and one as its second, so the
  // switch alone decides between 0 and 1.
  EXPECT_EQ(table.findByCell(1, 5, 2, 0, false), 0);
  EXPECT_EQ(table.findByCell(1, 5, 2, 0, true), 1);  // the first entry has no second cell
  EXPECT_EQ(table.findByCell(1, 7, 2, 0, true), -1);
  EXPECT_EQ(table.findByCell(2, 5, 2, 0, false), -1);
  EXPECT_EQ(table.findByCell(1, 5, 2, 1, false), -1);  // another workbook

  CellLocation range;
  range.sheet = 1;
  range.row = 7;
  range.column = 2;
  range.lastRow = 9;
  range.lastColumn = 4;
  EXPECT_EQ(table.findByLocation(range, false), 1);  // the range's first cell
}

// Three conditions must hold together: the table is tracking, the context has not suspended it,
// and the entry itself is marked active. Each is turned off in turn, and a null entry is simply
// not active.
TEST_F(FormulaTableTest, EntriesAreActiveOnlyWhileTrackingRuns) {
  FormulaEntry* e = addFormula();
  e->active = 1;
  EXPECT_FALSE(table.entryIsActive(e, &ctx));  // tracking is off at creation
  table.tracking = 1;
  EXPECT_TRUE(table.entryIsActive(e, &ctx));
  ctx.trackingSuspended = true;
  EXPECT_FALSE(table.entryIsActive(e, &ctx));
  ctx.trackingSuspended = false;
  e->active = 0;
  EXPECT_FALSE(table.entryIsActive(e, &ctx));
  EXPECT_FALSE(table.entryIsActive(nullptr, &ctx));
}

TEST_F(FormulaTableTest, AddEntryCreatesAnEmptyReductionEntry) {
  Symbol call(L"qormean");
  ReductionEntry* r = table.addEntry(42, &call);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->code, 42);
  EXPECT_EQ(r->callSymbol, &call);
  EXPECT_EQ(r->secondSymbol, nullptr);
  EXPECT_EQ(r->index, -1);
  // NaN marks a number not yet set; it needs isnan because NaN never compares equal, not even to
  // itself.
  EXPECT_TRUE(std::isnan(r->number));
  // Both values are tied to the table's context from the start.
  EXPECT_EQ(r->value.context, &ctx);
  EXPECT_EQ(r->secondValue.context, &ctx);
  EXPECT_TRUE(r->location.equals(CellLocation{}));
  EXPECT_EQ(table.reductionList.count(), 1);
  EXPECT_EQ(table.reductionList.first(), r);
}

// Codes are gathered per cell, and the result is true only when something new was stored. A
// repeated code and a ninth distinct code both give false and leave the record as it was.
TEST_F(FormulaTableTest, ReductionCellsKeepUpToEightDistinctCodes) {
  ReductionEntry e(&ctx, 1, nullptr);
  e.cell = CellRef{0, 1, 3, 4, 0};
  EXPECT_TRUE(table.recordReductionCell(e));
  EXPECT_FALSE(table.recordReductionCell(e));  // same cell, same code
  for (std::int32_t code = 2; code <= 8; ++code) {
    e.code = code;
    EXPECT_TRUE(table.recordReductionCell(e)) << code;
  }
  e.code = 9;
  EXPECT_FALSE(table.recordReductionCell(e));
  // All eight codes share one record, because they belong to the same cell.
  EXPECT_EQ(table.reductionCells.count(), 1);
  EXPECT_EQ(table.reductionCells.first()->count, 8);

  // A cell without sheet, row or column is refused; another cell gets a record.
  const CellRef refused[] = {{0, 0, 3, 4, 0}, {0, 1, 0, 4, 0}, {0, 1, 3, 0, 0}};
  for (const CellRef& cell : refused) {
    e.cell = cell;
    EXPECT_FALSE(table.recordReductionCell(e));
  }
  e.cell = CellRef{0, 2, 3, 4, 0};
  EXPECT_TRUE(table.recordReductionCell(e));
  EXPECT_EQ(table.reductionCells.count(), 2);
}

// Fills nearly every kind of owned storage before releasing it, so that a memory checker can also
// catch a leak or a double free. Releasing thread state empties only the working values; destroy
// then frees the entries.
TEST_F(FormulaTableTest, ReleaseAndDestroyFreeWhatTheTableOwns) {
  FormulaEntry* e = addRangeEntry(3, 4);
  e->indexRange->locations[0].appendCopy(CellLocation{});
  e->statisticRefs.appendIndex(4);
  e->sortedRefs.insertSortedUnique(2);
  e->symbolLists[0].prepareSlots(2);
  e->value.setString(L"freed with the entry");
  table.singleEntry = std::make_unique<FormulaEntry>();
  table.locationLists[1].appendCopy(CellLocation{});
  ReductionEntry* r = table.addEntry(1, nullptr);
  r->slotValues[0] = std::make_unique<Value[]>(2);
  r->trialLists[1].push_back(std::make_unique<Value[]>(3));
  // The array holds a second pointer to an entry that the list already has, so destroy must free
  // it only once.
  table.reductionArray.push_back(r);
  table.reductionCount = 1;

  // This has to run before destroy, since e and r are read afterwards and are dangling once the
  // table is emptied.
  table.releaseThreadState();
  EXPECT_EQ(e->symbolLists[0].slotCount(), 0u);
  EXPECT_EQ(r->slotValues[0], nullptr);
  EXPECT_TRUE(r->trialLists[1].empty());

  table.destroy();
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.reductionList.count(), 0);
  EXPECT_EQ(table.reductionCount, 0);
  EXPECT_EQ(table.singleEntry, nullptr);
}

TEST(FormulaEntry, NoteDependenceKeepsUnlockedParametricDimensionsOnce) {
  Dimension parametric(1, dimensionkind::parametric, 3);
  Dimension structural(2, dimensionkind::structural, 3);
  Dimension locked(3, dimensionkind::parametric, 3);
  locked.fixed = 1;
  FormulaEntry e;
  e.noteDependence(&structural, 0);
  e.noteDependence(&locked, 0);
  // The list is not created until a dimension qualifies; a structural one and a fixed one leave it
  // null.
  EXPECT_EQ(e.dimensions, nullptr);
  e.noteDependence(&parametric, 0);
  // The same dimension under another aggregation type must not be added twice.
  e.noteDependence(&parametric, 3);
  ASSERT_NE(e.dimensions, nullptr);
  EXPECT_EQ(*e.dimensions, std::vector<Dimension*>{&parametric});

  // Each exclusion flag filters its aggregation types.
  const struct {
    // A pointer to member lets one loop set a different flag in each case.
    std::uint8_t Dimension::*flag;
    std::int32_t filteredTypes[2];
    std::int32_t passedType;
  } cases[] = {
      {&Dimension::excludedA, {2, 7}, 6},
      {&Dimension::excludedB, {6, 6}, 8},
      {&Dimension::excludedC, {8, 10}, 2},
  };
  // A fresh dimension and entry per case keep one flag's effect from hiding another's. Types 2 and
  // 7 are filtered by the first flag, for example, while 6 passes.
  for (const auto& c : cases) {
    Dimension d(4, dimensionkind::parametric, 2);
    d.*c.flag = 1;
    FormulaEntry entry;
    for (std::int32_t type : c.filteredTypes) entry.noteDependence(&d, type);
    EXPECT_EQ(entry.dimensions, nullptr);
    entry.noteDependence(&d, c.passedType);
    ASSERT_NE(entry.dimensions, nullptr);
    EXPECT_EQ(entry.dimensions->size(), 1u);
  }
}

TEST(FormulaTableContext, TheContextFreesItsFormulaTable) {
  auto ctx = std::make_unique<Context>();
  ctx->formulaTable = std::make_unique<FormulaTable>(ctx.get());
  // The string gives the entry heap memory of its own, so a skipped destructor would be visible to
  // a leak checker.
  ctx->formulaTable->addEntry(7, nullptr)->value.setString(L"a text that must not leak");
  ctx.reset();
  SUCCEED();
}

// Creating a table points the context at that table's list of noted reductions, and the table's
// end must remove the pointer again, but only if it is still the one in place.
TEST(FormulaTableContext, TheContextBorrowsTheTablesListOfNotedReductions) {
  Context ctx;
  auto table = std::make_unique<FormulaTable>(&ctx);
  ASSERT_EQ(ctx.reductionRanges, &table->notedReductions);
  ReductionEntry* noted = table->addEntry(1, nullptr);
  ctx.reductionRanges->append(noted);
  // The list only borrows: emptying the table frees the entry once and
  // leaves the list empty but usable.
  table->destroy();
  EXPECT_EQ(ctx.reductionRanges->count(), 0);
  EXPECT_EQ(ctx.reductionRanges->first(), nullptr);

  // A newer table takes the context over; the older one's end leaves it.
  auto newer = std::make_unique<FormulaTable>(&ctx);
  // The older table is destroyed while the context already points into the newer one; clearing the
  // pointer without comparing it would cut off the newer list.
  table.reset();
  EXPECT_EQ(ctx.reductionRanges, &newer->notedReductions);
  newer.reset();
  EXPECT_EQ(ctx.reductionRanges, nullptr);
}
