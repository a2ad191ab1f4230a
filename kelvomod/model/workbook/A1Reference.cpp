#include "kelvomod/model/workbook/A1Reference.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ColumnLetters.h"

#include <cstdint>

namespace kelvo {
namespace {

bool appendCorner(std::int32_t row, std::int32_t column, bool absolute, std::wstring& out) {
  if (row < 1) return false;
  if (absolute) out += L'$';
  if (!appendColumnLetters(column, L'A', out)) return false;
  if (absolute) out += L'$';
  out += std::to_wstring(row);
  return true;
}

}  // namespace

bool formatA1Reference(const CellLocation& location, std::wstring& out, bool absolute, bool colon) {
  out.clear();
  std::wstring text;
  if (!appendCorner(location.row, location.column, absolute, text)) return false;
  if (location.lastRow != location.row || location.lastColumn != location.column) {
    if (colon) text += L':';
    if (!appendCorner(location.lastRow, location.lastColumn, absolute, text)) return false;
  }
  out = std::move(text);
  return true;
}

}  // namespace kelvo
