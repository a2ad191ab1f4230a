/*
 * Writes cells and locations as reference text. formatA1Reference and formatSheetQualifiedName
 * both clear the caller's string and append through appendA1Reference, which hands each corner to
 * appendCorner. Since a refused corner can leave half a text behind, both clear the string again
 * before they return false. cellReferenceText works from a bare row and column and builds its text
 * apart from the caller's string.
 */
#include "kelvomod/model/workbook/A1Reference.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ColumnLetters.h"
#include "kelvomod/runtime/DecimalText.h"

#include <cstdint>

namespace kelvo {
namespace {

// The row is tested before anything is appended, the column only while its letters are written, so
// a refused column can leave a "$" in out. Row 3 and column 2 with absolute set give $B$3.
bool appendCorner(std::int32_t row, std::int32_t column, bool absolute, std::wstring& out) {
  if (row < 1) return false;
  if (absolute) out += L'$';
  if (!appendColumnLetters(column, L'A', out)) return false;
  if (absolute) out += L'$';
  appendDecimal(row, out);
  return true;
}

// The A1 text of the location after what out holds; false, out then
// holding more or less of it, when a corner has none.
bool appendA1Reference(const CellLocation& location, std::wstring& out, bool absolute,
                       bool colon) {
  if (!appendCorner(location.row, location.column, absolute, out)) return false;
  // A one-cell location stops after its first corner, so it reads B2 and not B2:B2.
  if (location.lastRow != location.row || location.lastColumn != location.column) {
    if (colon) out += L':';
    if (!appendCorner(location.lastRow, location.lastColumn, absolute, out)) return false;
  }
  return true;
}

}  // namespace

bool formatA1Reference(const CellLocation& location, std::wstring& out, bool absolute, bool colon) {
  out.clear();
  if (appendA1Reference(location, out, absolute, colon)) return true;
  out.clear();
  return false;
}

bool cellReferenceText(std::int32_t row, std::int32_t column, std::int32_t style, bool a1,
                       std::wstring& out) {
  out.clear();
  // Built apart from out, so that a column without letters leaves out empty.
  std::wstring text;
  if (a1) {
    if (style == 1 || style == 3) text += L'$';
    if (!appendColumnLetters(column, L'A', text)) return false;
    if (style == 1 || style == 2) text += L'$';
    text += std::to_wstring(row);
  } else {
    const auto part = [&text](wchar_t letter, std::int32_t n, bool relative) {
      text += letter;
      text += relative ? L"[" + std::to_wstring(n) + L"]" : std::to_wstring(n);
    };
    part(L'R', row, style == 3 || style == 4);
    part(L'C', column, style == 2 || style == 4);
  }
  out = std::move(text);
  return true;
}

bool formatSheetQualifiedName(const CellLocation& location, std::wstring& out) {
  out.clear();
  // Book 2, sheet 3, cell B4 gives b2s3!B4; in book 0 the same cell gives s3!B4.
  if (location.book != 0) {
    out += L'b';
    appendDecimal(location.book, out);
  }
  out += L's';
  appendDecimal(location.sheet, out);
  out += L'!';
  if (appendA1Reference(location, out, false, true)) return true;
  out.clear();
  return false;
}

}  // namespace kelvo
