#pragma once
// Builds cell locations for tests.

#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>

namespace kelvo::test {

// The range (row, column)..(lastRow, lastColumn) of a sheet.
struct RangeSpec {
  std::uint8_t sheet;
  std::int32_t row;
  std::int16_t column;
  std::int32_t lastRow;
  std::int16_t lastColumn;
  std::uint8_t flags = 0;
};

// Sets the location to the range, in the model's own workbook.
inline void setRange(CellLocation& l, const RangeSpec& r) {
  l.book = 0;
  l.sheet = r.sheet;
  l.row = r.row;
  l.column = r.column;
  l.lastRow = r.lastRow;
  l.lastColumn = r.lastColumn;
  l.flags = r.flags;
}

}  // namespace kelvo::test
