#include "kelvomod/runtime/NamedColumnTable.h"

namespace kelvo {

bool NamedColumnTable::lookup(std::int32_t row, std::int32_t onlyRow, const std::wstring& name,
                              Value*& out) const {
  out = nullptr;
  if (row < 1 || (onlyRow > 0 && row != onlyRow)) return false;
  if (row > rowCount) {
    if (onlyRow <= 0) return false;
    row = 1;
  }
  std::size_t column = columnNames.size();
  for (std::size_t c = 0; c < columnNames.size(); ++c)
    if (columnNames[c] == name) column = c;  // the last match wins
  if (column == columnNames.size()) return false;
  // A row or column the rows do not hold is a miss, not a read past them.
  const auto r = static_cast<std::size_t>(row - 1);
  if (r >= rows.size() || column >= rows[r].size() || !rows[r][column]) return false;
  out = rows[r][column].get();
  return true;
}

void NamedColumnTable::clear() {
  columnNames.clear();
  rows.clear();
  rowCount = 0;
}

}  // namespace kelvo
