/*
 * Converts rows of typed inline cells to a frame, feeding each cell to the CellColumn at its
 * position and appending the finished columns in order.
 */
#include "platform/pellum/InlineVariant.h"

#include "platform/pellum/CellColumn.h"

#include <cmath>

namespace Vexaro::InlineVariant {
namespace {

// NaN fails the range comparisons and infinities fall outside them, so a true result makes the
// cast to int32 valid. 2147483648 is whole but one too large, so it is added as a number.
bool isInt32(double value) {
  return value >= -2147483648.0 && value <= 2147483647.0 && std::trunc(value) == value;
}

void addCell(CellColumn& column, const InlineCell& cell) {
  switch (cell.type) {
    case InlineCell::Boolean:
    case InlineCell::Integer:
      if (isInt32(cell.number)) {
        column.addInteger(static_cast<std::int32_t>(cell.number));
      } else {
        column.addNumber(cell.number);
      }
      break;
    case InlineCell::Number: column.addNumber(cell.number); break;
    case InlineCell::Text: column.addText(WString(cell.text)); break;
    // Empty, missing and error cells land here, as does any unknown type value, since type is a
    // plain byte.
    default: column.addEmpty(); break;
  }
}

}  // namespace

DataFrame toDataFrame(const InlineRows& rows) {
  DataFrame frame;
  if (rows.empty()) return frame;
  const std::size_t width = rows.front().size();
  std::vector<CellColumn> columns(width);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The first row sets the width; a longer row would index past columns. The message counts rows
    // from 1.
    if (rows[r].size() != width)
      throw Exception("Inline row " + std::to_string(r + 1) + " has " +
                          std::to_string(rows[r].size()) + " values where the first row has " +
                          std::to_string(width) + ".",
                      InvalidData);
    for (std::size_t c = 0; c < width; ++c) addCell(columns[c], rows[r][c]);
  }
  for (const CellColumn& column : columns) frame.append(column.toColumn(L""));
  return frame;
}

}  // namespace Vexaro::InlineVariant
