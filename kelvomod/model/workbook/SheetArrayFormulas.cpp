/*
 * Finds the array formula that covers a cell by binary search over formulas sorted by first row.
 * The constructor sorts them and records the tallest range, and the lookup uses that height to end
 * its backward walk early.
 */
#include "kelvomod/model/workbook/SheetArrayFormulas.h"

#include <algorithm>
#include <utility>

namespace kelvo {

SheetArrayFormulas::SheetArrayFormulas(std::vector<Vexaro::Xlsx::ArrayFormula> formulas)
    : formulas_(std::move(formulas)) {
  std::stable_sort(formulas_.begin(), formulas_.end(), [](const auto& a, const auto& b) {
    return a.range.first.row < b.range.first.row;
  });
  for (const Vexaro::Xlsx::ArrayFormula& f : formulas_)
    tallest_ = std::max(tallest_, f.range.last.row - f.range.first.row + 1);
}

const Vexaro::Xlsx::ArrayFormula* SheetArrayFormulas::containing(
    Vexaro::Xlsx::CellPosition cell) const {
  // Only a range that starts at most tallest_ - 1 rows above the cell can
  // hold it.
  auto from = std::upper_bound(formulas_.begin(), formulas_.end(), cell.row,
                               [](std::int32_t row, const auto& f) { return row < f.range.first.row; });
  while (from != formulas_.begin()) {
    --from;
    // With tallest_ 3 and a cell in row 10, a range starting in row 7 ends by row 9, so neither it
    // nor an earlier one can match.
    if (from->range.first.row <= cell.row - tallest_) break;
    if (from->range.contains(cell)) return &*from;
  }
  return nullptr;
}

}  // namespace kelvo
