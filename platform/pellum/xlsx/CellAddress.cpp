#include "platform/pellum/xlsx/CellAddress.h"

#include <algorithm>

namespace Vexaro::Xlsx {
std::optional<CellPosition> parseCellPosition(std::wstring_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == L'$') ++at;
  std::int64_t column = 0;
  const std::size_t lettersStart = at;
  while (at < text.size() && isColumnLetter(text[at]) && at - lettersStart < 3) {
    column = column * 26 + (text[at] & 0x1F);  // 'A' and 'a' give 1
    ++at;
  }
  if (at == lettersStart) return std::nullopt;
  if (at < text.size() && text[at] == L'$') ++at;
  std::int64_t row = 0;
  const std::size_t digitsStart = at;
  while (at < text.size() && isRowDigit(text[at]) && at - digitsStart < 8)
    row = row * 10 + (text[at++] - L'0');
  if (at == digitsStart || at != text.size() || text[digitsStart] == L'0') return std::nullopt;
  if (column > kMaxColumns || row > kMaxRows) return std::nullopt;
  return CellPosition{static_cast<std::int32_t>(row - 1), static_cast<std::int32_t>(column - 1)};
}

std::optional<CellRange> parseCellRange(std::wstring_view text) {
  const std::size_t colon = text.find(L':');
  const auto first = parseCellPosition(text.substr(0, colon));
  if (!first) return std::nullopt;
  if (colon == std::wstring_view::npos) return CellRange{*first, *first};
  const auto last = parseCellPosition(text.substr(colon + 1));
  if (!last) return std::nullopt;
  return CellRange{{std::min(first->row, last->row), std::min(first->column, last->column)},
                   {std::max(first->row, last->row), std::max(first->column, last->column)}};
}

std::wstring columnName(std::int32_t column) {
  std::wstring letters;
  for (std::int32_t rest = column + 1; rest > 0; rest = (rest - 1) / 26)
    letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (rest - 1) % 26));
  return letters;
}

std::wstring_view writeCellName(CellPosition cell, wchar_t (&room)[kLongestCellName]) {
  // Written from the end: the row's digits (without the C library's wide
  // formatting), then the column's letters; 26^7 letters pass the largest
  // column number.
  std::size_t at = kLongestCellName;
  const std::int64_t row = static_cast<std::int64_t>(cell.row) + 1;
  std::int64_t rest = row < 0 ? -row : row;
  do {
    room[--at] = static_cast<wchar_t>(L'0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  if (row < 0) room[--at] = L'-';
  for (std::int32_t letters = cell.column + 1; letters > 0; letters = (letters - 1) / 26)
    room[--at] = static_cast<wchar_t>(L'A' + (letters - 1) % 26);
  return std::wstring_view(room + at, kLongestCellName - at);
}

void appendCellName(std::wstring& text, CellPosition cell) {
  wchar_t room[kLongestCellName];
  text += writeCellName(cell, room);
}

std::wstring cellName(CellPosition cell) {
  std::wstring name;
  appendCellName(name, cell);
  return name;
}

std::wstring rangeName(const CellRange& range) {
  if (range.first == range.last) return cellName(range.first);
  return cellName(range.first) + L":" + cellName(range.last);
}

}  // namespace Vexaro::Xlsx
