#pragma once
// The A1 text of a cell location of a workbook, as the workbook model names
// cells to its host: A1, $A$1, A1:C3.

#include <string>

namespace kelvo {

struct CellLocation;

// Writes the first cell (column letters, then the row; "$" before both when
// absolute) and, for a location of more than one cell, the last cell the
// same way, after a ":" when colon is set. False, with out empty, when a
// row or column is below 1 or a column lies beyond YZZ.
bool formatA1Reference(const CellLocation& location, std::wstring& out, bool absolute, bool colon);

}  // namespace kelvo
