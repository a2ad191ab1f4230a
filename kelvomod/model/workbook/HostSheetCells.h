#pragma once
// The cells of one sheet as the xlsx workbook host keeps them for a whole
// run: a small record per cell (its position, kind and number, and where its
// text and formula are), ordered by row, then by column, with the texts and
// formulas that cells have held beside the records, so that the many cells
// with a plain value cost no room for strings they do not have.

#include "kelvomod/model/workbook/SheetArrayFormulas.h"
#include "platform/pellum/xlsx/Workbook.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class HostSheetCells {
 public:
  struct Cell {
    Vexaro::Xlsx::CellPosition position;
    double number = 0;          // a number; a boolean as 1 or 0; a date as its serial
    std::uint32_t text = 0;     // the cell's text (an error's text such as #N/A); 0: none
    std::uint32_t formula = 0;  // the cell's formula text; 0: none
    Vexaro::Xlsx::CellKind kind = Vexaro::Xlsx::CellKind::Empty;
    // The formula as a spreadsheet shows it where that is not the formula's
    // text without its "="; 0: it is.
    std::uint32_t shown = 0;
  };

  HostSheetCells();
  // Takes over the cells read from a sheet, their texts and formulas moved
  // out of them, the rows the sheet hides and its array formulas.
  explicit HostSheetCells(Vexaro::Xlsx::SheetCells read);
  // Adds a cell read after every cell added before it in the sheet's
  // order, its text moved out of it: formula, with its "=", stands for
  // the cell's formula, and shown, when it is not formula's text after the
  // "=", for what a spreadsheet shows of it.
  void add(Vexaro::Xlsx::Cell& read, std::wstring formula, std::wstring shown = {});
  // Makes room for that many cells before they are added (a large sheet's
  // on huge pages); the room is only taken as cells are added.
  void reserve(std::size_t cells);
  HostSheetCells(HostSheetCells&& other) noexcept;
  HostSheetCells& operator=(HostSheetCells&& other) noexcept;

  // Every cell, in the sheet's order.
  const std::vector<Cell>& cells() const { return cells_; }
  // The first cell at or after position in the sheet's order, searched from
  // `from` on.
  std::vector<Cell>::const_iterator firstFrom(std::vector<Cell>::const_iterator from,
                                              Vexaro::Xlsx::CellPosition position) const;
  // The cell at position, or null. Cells asked for in the sheet's order (a
  // model's cells, one after another) are found without a search.
  const Cell* find(Vexaro::Xlsx::CellPosition position) const;
  // The cell's text and formula; empty when it has none. They stay where
  // they are while the cells are only read.
  const std::wstring& text(const Cell& cell) const { return strings_[cell.text]; }
  const std::wstring& formula(const Cell& cell) const { return strings_[cell.formula]; }
  // The cell's formula as a spreadsheet shows it, without the "="; empty
  // when it has none.
  std::wstring_view shownFormula(const Cell& cell) const;
  // Gives the cell at position the formula, the cell made when there is
  // none.
  void setFormula(Vexaro::Xlsx::CellPosition position, std::wstring formula);

  std::vector<std::int32_t> hiddenRows;  // the rows the sheet hides, ascending
  SheetArrayFormulas arrayFormulas;

 private:
  // The first cell at or after position in the sheet's order, searched from
  // `to` back; the cell at `to` lies at or after position.
  std::vector<Cell>::const_iterator firstBackFrom(std::vector<Cell>::const_iterator to,
                                                  Vexaro::Xlsx::CellPosition position) const;
  // Keeps a text that is not empty and gives its place; 0 for an empty one.
  std::uint32_t keep(std::wstring text);

  std::vector<Cell> cells_;
  std::deque<std::wstring> strings_;  // 0 is the empty text
  // The place of the cell found last; the threads of a run may share it.
  mutable std::atomic<std::size_t> lastFound_{0};
};

}  // namespace kelvo
