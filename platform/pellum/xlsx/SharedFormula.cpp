/*
 * Copies the master's formula from left to right and moves its relative cell references by the
 * distance between two cells. The main loop sorts what starts at each position: quoted text,
 * bracketed text, a reference or name, or one other character. An attempt to read a reference that
 * takes nothing leaves the output untouched, so the loop can copy the same characters as a name.
 */
#include "platform/pellum/xlsx/SharedFormula.h"

namespace Vexaro::Xlsx {
namespace {

bool isNamePart(wchar_t c) {
  return isColumnLetter(c) || isRowDigit(c) || c == L'_' || c == L'.' || c == L'\\' || c > 0x7F;
}

// The end of a quoted text starting at text[at] (the quote doubled inside).
std::size_t quotedEnd(const std::wstring& text, std::size_t at) {
  const wchar_t quote = text[at];
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] != quote) continue;
    // A doubled quote is stepped over as a pair, so 'O''Br' ends at its last quote. Unclosed text
    // runs to the end.
    if (i + 1 < text.size() && text[i + 1] == quote) {
      ++i;
    } else {
      return i + 1;
    }
  }
  return text.size();
}

// The reference at text[at], moved, appended to out; the length it takes,
// or 0 when no reference starts there.
std::size_t movedReference(const std::wstring& text, std::size_t at, std::int32_t rows,
                           std::int32_t columns, std::wstring& out) {
  std::size_t i = at;
  const bool absoluteColumn = i < text.size() && text[i] == L'$';
  if (absoluteColumn) ++i;
  const std::size_t letters = i;
  std::int64_t column = 0;
  // The mask maps A or a to 1 and Z or z to 26, so AB gives 1 * 26 + 2 = 28. A fourth letter ends
  // the loop and then fails the digit test below.
  while (i < text.size() && isColumnLetter(text[i]) && i - letters < 3)
    column = column * 26 + (text[i++] & 0x1F);
  if (i == letters) return 0;
  const bool absoluteRow = i < text.size() && text[i] == L'$';
  if (absoluteRow) ++i;
  const std::size_t digits = i;
  std::int64_t row = 0;
  while (i < text.size() && isRowDigit(text[i]) && i - digits < 8)
    row = row * 10 + (text[i++] - L'0');
  if (i == digits || text[digits] == L'0') return 0;
  // Without this LOG10( would pass as column LOG, row 10. A ninth digit is refused here too, as a
  // name part.
  if (i < text.size() && (isNamePart(text[i]) || text[i] == L'(')) return 0;
  if (column > kMaxColumns || row > kMaxRows) return 0;
  if (!absoluteColumn) column += columns;
  if (!absoluteRow) row += rows;
  if (column < 1 || column > kMaxColumns || row < 1 || row > kMaxRows) {
    out += L"#REF!";
  } else {
    out += (absoluteColumn ? L"$" : L"") + columnName(static_cast<std::int32_t>(column - 1)) +
           (absoluteRow ? L"$" : L"") + std::to_wstring(row);
  }
  return i - at;
}

}  // namespace

std::wstring sharedFormulaText(const std::wstring& masterText, CellPosition master,
                               CellPosition cell) {
  // From master B2 to cell D5 the distance is 3 rows and 2 columns, so A1+$A1 becomes C4+$A4.
  const std::int32_t rows = cell.row - master.row;
  const std::int32_t columns = cell.column - master.column;
  std::wstring out;
  for (std::size_t at = 0; at < masterText.size();) {
    const wchar_t c = masterText[at];
    if (c == L'"' || c == L'\'') {
      const std::size_t end = quotedEnd(masterText, at);
      out.append(masterText, at, end - at);
      at = end;
    } else if (c == L'[') {
      const std::size_t close = masterText.find(L']', at);
      const std::size_t end = close == std::wstring::npos ? masterText.size() : close + 1;
      out.append(masterText, at, end - at);
      at = end;
    } else if ((isColumnLetter(c) || c == L'$') && (at == 0 || !isNamePart(masterText[at - 1]))) {
      const std::size_t taken = movedReference(masterText, at, rows, columns, out);
      if (taken > 0) {
        at += taken;
        continue;
      }
      // a name: copied whole, so that its digits are not read as a row
      std::size_t end = at + 1;
      while (end < masterText.size() && isNamePart(masterText[end])) ++end;
      out.append(masterText, at, end - at);
      at = end;
    } else {
      // The E of 1E5 also lands here: it follows a digit, so it starts no reference.
      out += c;
      ++at;
    }
  }
  return out;
}

}  // namespace Vexaro::Xlsx
