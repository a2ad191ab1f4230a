#pragma once
// Cell addresses of a worksheet in A1 form: a cell (B7, $B$7) or a range of
// two cells joined by ':' (A1:D20), both within the grid of 16384 columns
// (A to XFD) and 1048576 rows. Positions are counted from 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vexaro::Xlsx {

inline constexpr std::int32_t kMaxRows = 1048576;
inline constexpr std::int32_t kMaxColumns = 16384;

struct CellPosition {
  std::int32_t row = 0;
  std::int32_t column = 0;
  bool operator==(const CellPosition&) const = default;
};

struct CellRange {
  CellPosition first;
  CellPosition last;  // at or below and right of first
  bool contains(CellPosition cell) const {
    return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
           cell.column <= last.column;
  }
  bool operator==(const CellRange&) const = default;
};

// The characters of A1 addresses: column letters (either case) and row digits.
inline bool isColumnLetter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}
inline bool isRowDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// A cell's position; nothing when text is no cell address in the grid.
// The '$' marks of absolute references are accepted and dropped.
std::optional<CellPosition> parseCellPosition(std::wstring_view text);
// A range (or one cell, as a range of one); nothing when text is none.
// The two corners may come in any order.
std::optional<CellRange> parseCellRange(std::wstring_view text);

// The column's letters (0 gives A, 26 gives AA).
std::wstring columnName(std::int32_t column);
// The A1 form of a cell and of a range.
std::wstring cellName(CellPosition cell);
// The same appended to text.
void appendCellName(std::wstring& text, CellPosition cell);
// The same written into a caller's room, which the view shows.
inline constexpr std::size_t kLongestCellName = 24;
std::wstring_view writeCellName(CellPosition cell, wchar_t (&room)[kLongestCellName]);
std::wstring rangeName(const CellRange& range);

}  // namespace Vexaro::Xlsx
