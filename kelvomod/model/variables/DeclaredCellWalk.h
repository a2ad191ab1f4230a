#pragma once
// The walk over declared cell ranges that binds Values to model entries:
// range by range, each row by row and each row column by column, the cells
// counted from 1 (cell k belongs to entry k). The visitor gets the cell, its
// number and the Value's element standing for it, and only for cells that
// lie in the Value's book, sheet, rows and columns.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>

namespace kelvo {

// Whether the Value stands for more than one cell (it then holds an array
// of that shape).
inline bool coversSeveralCells(const CellLocation& at) {
  return at.lastRow > at.row || at.lastColumn > at.column;
}

// The Value's element for a cell of its range: the array element at the
// cell's offsets for a Value of several cells, else the Value itself; null
// when the array does not reach the cell.
inline Value* elementForCell(Value& value, std::int32_t row, std::int32_t column) {
  const CellLocation& at = *value.location;
  if (!coversSeveralCells(at)) return &value;
  if (!value.array) return nullptr;
  const std::int32_t r = row - at.row;
  const std::int32_t c = column - at.column;
  if (r < 0 || c < 0 || r >= value.array->rows || c >= value.array->columns) return nullptr;
  return &value.array->at(r, c);
}

template <class Ranges, class Visit>
void forEachDeclaredCellOf(const Ranges& ranges, Value& value, Visit visit) {
  const CellLocation& at = *value.location;
  std::int32_t k = 0;
  for (const auto& range : ranges) {
    for (std::int32_t row = range->row; row <= range->lastRow; ++row) {
      for (std::int32_t column = range->column; column <= range->lastColumn; ++column) {
        ++k;
        if (range->book != at.book || range->sheet != at.sheet) continue;
        if (row < at.row || row > at.lastRow || column < at.column || column > at.lastColumn)
          continue;
        CellRef cell;
        cell.book = range->book;
        cell.sheet = range->sheet;
        cell.row = row;
        cell.column = static_cast<std::int16_t>(column);
        visit(cell, k);
      }
    }
  }
}

}  // namespace kelvo
