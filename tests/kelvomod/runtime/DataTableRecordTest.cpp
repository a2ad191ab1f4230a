/*
 * Checks the record that links a data table to its header cells and to its row and column input
 * symbols. Calling init on the owning symbol comes first, since it derives the numbers of rows and
 * columns from the cell range and sizes the header lists. After an input has been assigned,
 * propagateInputs writes its value into the elements of the multi-cell symbols that cover it, and
 * keeps the list of those symbols for later calls. Release empties the headers and drops these
 * lists.
 */
#include "kelvomod/runtime/DataTableRecord.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;
using kelvo::test::setRange;

namespace {

// A formula symbol whose cells run over the given range of sheet 1.
std::unique_ptr<Symbol> tableOver(std::int32_t row, std::int16_t column, std::int32_t lastRow,
                                  std::int16_t lastColumn) {
  // The name is only a label here; the size of the table is taken from the location, which has to
  // exist before setRange can fill it.
  auto symbol = std::make_unique<Symbol>(L"s1!b2");
  symbol->value.location = std::make_unique<CellLocation>();
  setRange(*symbol->value.location, {1, row, column, lastRow, lastColumn});
  return symbol;
}

}  // namespace

TEST(DataTableRecord, HasAHeaderCellPerColumnAndPerRowOfItsRange) {
  struct Case {
    std::int32_t row;
    std::int16_t column;
    std::int32_t lastRow;
    std::int16_t lastColumn;
    std::int32_t rows, columns;
  };
  // Both ends of a range count. For {2, 2, 4, 3} the rows are 4 - 2 + 1 = 3 and the columns 3 - 2
  // + 1 = 2.
  for (Case c : {Case{2, 2, 2, 2, 1, 1}, Case{2, 2, 4, 3, 3, 2}, Case{5, 1, 5, 40, 1, 40}}) {
    std::unique_ptr<Symbol> table = tableOver(c.row, c.column, c.lastRow, c.lastColumn);
    DataTableRecord record;
    ASSERT_TRUE(record.init(*table));
    EXPECT_EQ(record.rows, c.rows);
    EXPECT_EQ(record.columns, c.columns);
    // The header row has one slot per column and the header column one per row. Init only makes
    // the slots; they stay null until header symbols are assigned.
    EXPECT_EQ(record.headerRow, std::vector<Symbol*>(c.columns, nullptr));
    EXPECT_EQ(record.headerColumn, std::vector<Symbol*>(c.rows, nullptr));
    EXPECT_EQ(record.owner, table.get());
    EXPECT_EQ(record.corner, nullptr);
    EXPECT_EQ(record.rowInput, nullptr);
    EXPECT_EQ(record.columnInput, nullptr);
    EXPECT_FALSE(record.rowInputCovers);
    EXPECT_FALSE(record.columnInputCovers);
  }
}

TEST(DataTableRecord, AnOwnerWithoutACellRangeGivesAnEmptyRecord) {
  Symbol noRange(L"x");
  // The last row 2 lies above the first row 4, so the row count would be 2 - 4 + 1 = -1; init must
  // refuse it and not size a list with it.
  std::unique_ptr<Symbol> reversed = tableOver(4, 2, 2, 2);
  for (Symbol* owner : {&noRange, reversed.get()}) {
    DataTableRecord record;
    EXPECT_FALSE(record.init(*owner));
    EXPECT_EQ(record.rows, 0);
    EXPECT_EQ(record.columns, 0);
    EXPECT_TRUE(record.headerRow.empty());
    EXPECT_TRUE(record.headerColumn.empty());
  }
}

// The sanitizer run sees a leak if release forgets the lists, and a double
// free if a second release frees them again.
TEST(DataTableRecord, ReleaseFreesTheHeadersAndTheCoveringListsOnce) {
  std::unique_ptr<Symbol> table = tableOver(2, 2, 3, 3);
  DataTableRecord record;
  ASSERT_TRUE(record.init(*table));
  // Both lists are filled by hand, because propagateInputs would make a list only for an input
  // that is set. They hold borrowed symbols: the table still belongs to its unique_ptr and must
  // survive the release.
  for (auto* covers : {&record.rowInputCovers, &record.columnInputCovers}) {
    *covers = std::make_unique<RangeList<Symbol>>();
    (*covers)->append(table.get());
  }

  record.release();
  EXPECT_TRUE(record.headerRow.empty());
  EXPECT_TRUE(record.headerColumn.empty());
  EXPECT_FALSE(record.rowInputCovers);
  EXPECT_FALSE(record.columnInputCovers);
  record.release();
}

// The row input C3 lies in the range B2:D4 (element 1, 1) and in no other
// multi-cell symbol; its value reaches that element on every propagation.
TEST(DataTableRecord, InputValuesReachTheRangesThatCoverThem) {
  Context context;
  SymbolTable symbols(&context);
  Symbol* covering = symbols.findOrInsert(L"s1!b2:d4");
  covering->value.location = std::make_unique<CellLocation>();
  // The range starts at row 2, column 2, so the cell at row 3, column 3 is element (3 - 2, 3 - 2)
  // = (1, 1) of the 3 by 3 array.
  setRange(*covering->value.location, {1, 2, 2, 4, 4});
  ASSERT_TRUE(covering->value.makeArray(3, 3));
  // Column 6 does not contain the input, so this symbol must stay out of the list although it has
  // many cells.
  Symbol* apart = symbols.findOrInsert(L"s1!f1:f9");
  apart->value.location = std::make_unique<CellLocation>();
  setRange(*apart->value.location, {1, 1, 6, 9, 6});
  Symbol* input = symbols.findOrInsert(L"s1!c3");
  input->value.location = std::make_unique<CellLocation>();
  setRange(*input->value.location, {1, 3, 3, 3, 3});
  // The id array is rebuilt after the last insertion, so that it includes all three symbols when
  // the covering ones are looked up.
  ASSERT_TRUE(symbols.rebuildIdArray());

  std::unique_ptr<Symbol> table = tableOver(6, 2, 7, 3);
  DataTableRecord record;
  ASSERT_TRUE(record.init(*table));
  // Only the row input is set. The column input stays null, and for it no covering list is made.
  record.rowInput = input;
  input->value.setNumber(2.5);
  record.propagateInputs(symbols);
  EXPECT_EQ(covering->value.array->at(1, 1).number, 2.5);
  ASSERT_TRUE(record.rowInputCovers);
  EXPECT_EQ(record.rowInputCovers->count(), 1);
  EXPECT_FALSE(record.columnInputCovers);
  // The list of covering symbols is kept but the value is not: the second call has to read the
  // input again and bring the 4 to the array.
  input->value.setNumber(4);
  record.propagateInputs(symbols);
  EXPECT_EQ(covering->value.array->at(1, 1).number, 4);
  EXPECT_EQ(record.rowInputCovers->count(), 1);  // collected once
}
