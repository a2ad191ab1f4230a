/*
 * Ties a record to a table symbol and sizes its headers from the symbol's range. init releases the
 * earlier contents first, so a record can be filled again.
 */
#include "kelvomod/model/DataTableRecord.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"

namespace kelvo {

bool DataTableRecord::init(Symbol& table) {
  release();
  rows = columns = 0;
  owner = &table;
  corner = rowInput = columnInput = nullptr;
  const CellLocation* range = table.value.location.get();
  // On failure the new owner stays, with zero rows and columns.
  if (!range || !range->isValid()) return false;
  // Both ends count: rows 3 to 7 give 5.
  rows = range->lastRow - range->row + 1;
  columns = range->lastColumn - range->column + 1;
  headerRow.assign(static_cast<std::size_t>(columns), nullptr);
  headerColumn.assign(static_cast<std::size_t>(rows), nullptr);
  return true;
}

void DataTableRecord::release() {
  headerRow.clear();
  headerColumn.clear();
  for (auto* covers : {&rowInputCovers, &columnInputCovers}) {
    if (*covers) (*covers)->clearLocations();
    covers->reset();
  }
}

}  // namespace kelvo
