/*
 * Holds what the host interface can do without knowing the host: sizing the cell grid, copying a
 * location to a rectangle, and default answers that a host may override.
 */
#include "kelvomod/model/workbook/WorkbookHost.h"

#include "kelvomod/runtime/CellLocation.h"

namespace kelvo {

void InlineGrid::allocate(std::int32_t rowCount, std::int32_t columnCount) {
  if (rowCount < 1 || columnCount < 1) {
    clear();
    return;
  }
  rows = rowCount;
  columns = columnCount;
  // The counts are widened before multiplying, as 1048576 rows by 16384 columns overflow 32 bits.
  cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), InlineCell());
}

void InlineGrid::clear() {
  // Swapping with an empty vector gives the memory back, which clearing the vector would not.
  std::vector<InlineCell>().swap(cells);
  rows = columns = 0;
}

bool InlineGrid::isWellFormed() const {
  return rows >= 1 && columns >= 1 &&
         cells.size() == static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
}

bool WorkbookHostRange::getFormulaKinds(std::vector<HostFormulaKind>&) { return false; }

bool WorkbookHost::readCell(std::int32_t book, std::int32_t sheet, std::int32_t row,
                            std::int32_t column, HostCellRead& cell) {
  std::unique_ptr<WorkbookHostRange> range;
  if (!getRangeByRect(book, sheet, column, row, column, row, range) || !range ||
      !range->isSingleCell() || !range->getValue(cell.value))
    return false;
  // A formula that cannot be read does not fail the cell: formulaRead records it, and the value
  // still counts.
  cell.formulaRead = range->getFormula(cell.formula);
  cell.spill = range->hasSpill();
  cell.arrayFormula = range->hasArrayFormula();
  return true;
}

HostRect HostRect::fromLocation(const CellLocation& location) {
  HostRect rect;
  rect.book = location.book;
  rect.sheet = location.sheet;
  rect.firstColumn = location.column;
  rect.firstRow = location.row;
  rect.lastColumn = location.lastColumn;
  rect.lastRow = location.lastRow;
  return rect;
}

}  // namespace kelvo
