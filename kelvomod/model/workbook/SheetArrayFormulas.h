#pragma once
// The array formulas of one sheet (see Vexaro::Xlsx::ArrayFormula), found
// by any cell of their ranges. Their ranges do not overlap in a file a
// spreadsheet wrote; where they do, of those that hold a cell the one whose
// range starts lowest is found.

#include "platform/pellum/xlsx/Workbook.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class SheetArrayFormulas {
 public:
  SheetArrayFormulas() = default;
  // The formulas in the sheet's order of their first cells.
  explicit SheetArrayFormulas(std::vector<Vexaro::Xlsx::ArrayFormula> formulas);

  // The formula whose range holds the cell, or null.
  const Vexaro::Xlsx::ArrayFormula* containing(Vexaro::Xlsx::CellPosition cell) const;
  const std::vector<Vexaro::Xlsx::ArrayFormula>& all() const { return formulas_; }

 private:
  std::vector<Vexaro::Xlsx::ArrayFormula> formulas_;  // by first row
  std::int32_t tallest_ = 0;                          // the most rows one range spans
};

}  // namespace kelvo
