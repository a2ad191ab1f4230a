/*
 * Sizes a data table's record from its owner's cell range and copies each input cell's value into
 * the arrays of the ranges that cover it. The cover lists are collected on the first propagation
 * that needs them and then reused, so ranges added later are not seen until release or init drops
 * the lists.
 */
#include "kelvomod/runtime/DataTableRecord.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

bool DataTableRecord::init(Symbol& table) {
  // Drops the lists of an earlier use first; otherwise propagateInputs would go on using the
  // covers of the old inputs.
  release();
  rows = columns = 0;
  owner = &table;
  corner = rowInput = columnInput = nullptr;
  const CellLocation* range = table.value.location.get();
  if (!range || !range->isValid()) return false;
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
    if (*covers) (*covers)->clear();
    covers->reset();
  }
}

void DataTableRecord::propagateInputs(SymbolTable& symbols) {
  const auto propagate = [&symbols](Symbol* input, std::unique_ptr<RangeList<Symbol>>& covers) {
    if (!input) return;
    if (!covers) {
      covers = std::make_unique<RangeList<Symbol>>();
      symbols.collectOverlappingRanges(*covers, input);
    }
    const CellLocation* cell = input->value.location.get();
    if (!cell) return;
    for (Symbol* range = covers->first(); range; range = covers->next()) {
      const CellLocation* at = range->value.location.get();
      ValueArray* array = range->value.array.get();
      if (!at || !array || range->value.kind != kind::array) continue;
      // Offset of the input from the range's first cell: an input in row 7, column 2 under a range
      // that starts at row 5, column 2 is element (2, 0).
      const std::int32_t r = cell->row - at->row;
      const std::int32_t c = cell->column - at->column;
      // Only elements inside the array are written.
      if (r >= 0 && c >= 0 && r < array->rows && c < array->columns)
        array->at(r, c).assign(input->value);
    }
  };
  propagate(rowInput, rowInputCovers);
  propagate(columnInput, columnInputCovers);
}

}  // namespace kelvo
