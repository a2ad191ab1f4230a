#pragma once
// The texts of cells and locations of a workbook, as the workbook model
// names cells to its host and keys them in the symbol table: A1, $A$1,
// A1:C3, R1C1, R[1]C[1], s2!B2:B10.

#include <cstdint>
#include <string>

namespace kelvo {

struct CellLocation;

// Writes the first cell (column letters, then the row; "$" before both when
// absolute) and, for a location of more than one cell, the last cell the
// same way, after a ":" when colon is set. False, with out empty, when a
// row or column is below 1 or a column lies beyond YZZ.
bool formatA1Reference(const CellLocation& location, std::wstring& out, bool absolute, bool colon);

// The text of one cell in a style of 1 to 4. In A1 (a1 set): "$" before
// the column letters for styles 1 and 3 and before the row for styles 1
// and 2 ($A$1, A$1, $A1, A1). In R1C1: the row in brackets for styles 3
// and 4, the column in brackets for styles 2 and 4 (R1C1, R1C[1], R[1]C1,
// R[1]C[1]); the numbers are written as given. False, with out empty, for
// a column that has no letters in A1.
bool cellReferenceText(std::int32_t row, std::int32_t column, std::int32_t style, bool a1,
                       std::wstring& out);

// The key of a location in the symbol table: "s<sheet>!" for book 0,
// "b<book>s<sheet>!" otherwise, then the A1 text without "$" and with ":".
// False, with out empty, when the A1 text fails.
bool formatSheetQualifiedName(const CellLocation& location, std::wstring& out);

}  // namespace kelvo
