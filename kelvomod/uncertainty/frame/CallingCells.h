#pragma once
// The shape of the cells that the evaluated formula fills, as the
// functions that return a row or a column of values read it.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

// Whether the evaluated formula fills one row of several cells.
inline bool fillsOneRow(const Symbol* symbol) {
  if (!symbol || !symbol->value.location) return false;
  const CellLocation& range = *symbol->value.location;
  return range.row == range.lastRow && range.lastColumn > range.column;
}

// Whether the evaluated formula fills more than one cell.
inline bool fillsSeveralCells(const Symbol* symbol) {
  if (!symbol || !symbol->value.location) return false;
  const CellLocation& range = *symbol->value.location;
  return range.lastRow > range.row || range.lastColumn > range.column;
}

}  // namespace kelvo
