/*
 * Converts the model reader's cells row by row into the data library's inline form, copying types
 * and numbers but only pointing at the texts. The cell table must therefore outlive the rows and
 * keep its texts unchanged.
 */
#include "kelvomod/engine/input/InlineRows.h"

namespace Vexaro::Kelvo {

InlineRows inlineRowsOf(const kelvo::CellTable& cells) {
  InlineRows rows;
  rows.reserve(cells.size());
  for (const auto& cellRow : cells) {
    auto& row = rows.emplace_back();
    row.reserve(cellRow.size());
    for (const kelvo::VariantCell& cell : cellRow)
      row.push_back({static_cast<std::uint8_t>(cell.type), cell.number,
                     cell.text ? cell.text->c_str() : nullptr});
  }
  return rows;
}

bool hasInlineValue(const kelvo::CellTable& cells) {
  return !cells.empty() && !cells.front().empty() &&
         cells.front().front().type != kelvo::VariantCell::Type::empty;
}

}  // namespace Vexaro::Kelvo
