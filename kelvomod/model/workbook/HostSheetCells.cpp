#include "kelvomod/model/workbook/HostSheetCells.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>
#include <utility>

namespace kelvo {
namespace {

// Whether the cell comes before the position in a sheet's order: by row,
// then by column.
bool hostCellBefore(const HostSheetCells::Cell& cell, Vexaro::Xlsx::CellPosition p) {
  return cell.position.row != p.row ? cell.position.row < p.row : cell.position.column < p.column;
}

}  // namespace

HostSheetCells::HostSheetCells() : strings_(1) {}

HostSheetCells::HostSheetCells(Vexaro::Xlsx::SheetCells read)
    : hiddenRows(std::move(read.hiddenRows)),
      arrayFormulas(std::move(read.arrayFormulas)),
      strings_(1) {
  reserve(read.cells.size());
  for (Vexaro::Xlsx::Cell& cell : read.cells) add(cell, std::move(cell.formula));
}

void HostSheetCells::add(Vexaro::Xlsx::Cell& read, std::wstring formula, std::wstring shown) {
  const std::uint32_t text = keep(std::move(read.text));
  const std::uint32_t formulaText = keep(std::move(formula));
  cells_.push_back(Cell{read.position, read.number, text, formulaText, read.kind,
                        keep(std::move(shown))});
}

void HostSheetCells::reserve(std::size_t cells) { reserveOnHugePages(cells_, cells); }

std::wstring_view HostSheetCells::shownFormula(const Cell& cell) const {
  if (cell.shown != 0) return strings_[cell.shown];
  std::wstring_view formula = strings_[cell.formula];
  if (!formula.empty() && formula.front() == L'=') formula.remove_prefix(1);
  return formula;
}

HostSheetCells::HostSheetCells(HostSheetCells&& other) noexcept
    : hiddenRows(std::move(other.hiddenRows)),
      arrayFormulas(std::move(other.arrayFormulas)),
      cells_(std::move(other.cells_)),
      strings_(std::move(other.strings_)) {}

HostSheetCells& HostSheetCells::operator=(HostSheetCells&& other) noexcept {
  hiddenRows = std::move(other.hiddenRows);
  arrayFormulas = std::move(other.arrayFormulas);
  cells_ = std::move(other.cells_);
  strings_ = std::move(other.strings_);
  lastFound_.store(0, std::memory_order_relaxed);
  return *this;
}

std::vector<HostSheetCells::Cell>::const_iterator HostSheetCells::firstFrom(
    std::vector<Cell>::const_iterator from, Vexaro::Xlsx::CellPosition position) const {
  // Galloping from `from`: a cell a few places on (the next row of a range
  // read row by row) is found in steps as few as the places it lies on.
  const auto end = cells_.cend();
  std::ptrdiff_t step = 1;
  auto low = from;
  while (end - low > step && hostCellBefore(low[step], position)) {
    low += step;
    step *= 2;
  }
  const auto high = end - low > step ? low + step + 1 : end;
  return std::lower_bound(low, high, position, hostCellBefore);
}

std::vector<HostSheetCells::Cell>::const_iterator HostSheetCells::firstBackFrom(
    std::vector<Cell>::const_iterator to, Vexaro::Xlsx::CellPosition position) const {
  // Galloping back from `to`, which lies at or after position: a cell a few
  // places before (one the formula of a later cell reads) is found in steps
  // as few as the places between.
  const auto begin = cells_.cbegin();
  std::ptrdiff_t step = 1;
  auto high = to;
  while (high - begin >= step && !hostCellBefore(high[-step], position)) {
    high -= step;
    step *= 2;
  }
  const auto low = high - begin >= step ? high - step : begin;
  return std::lower_bound(low, high, position, hostCellBefore);
}

const HostSheetCells::Cell* HostSheetCells::find(Vexaro::Xlsx::CellPosition position) const {
  const std::size_t last = lastFound_.load(std::memory_order_relaxed);
  for (const std::size_t near : {last, last + 1})
    if (near < cells_.size() && cells_[near].position == position) {
      lastFound_.store(near, std::memory_order_relaxed);
      return &cells_[near];
    }
  // A cell after the one found last is searched from there on, one
  // before it from there back.
  const auto lastPlace = cells_.cbegin() + static_cast<std::ptrdiff_t>(last);
  const auto found = last >= cells_.size()                     ? firstFrom(cells_.cbegin(), position)
                     : hostCellBefore(cells_[last], position) ? firstFrom(lastPlace, position)
                                                              : firstBackFrom(lastPlace, position);
  if (found == cells_.cend() || found->position != position) return nullptr;
  lastFound_.store(static_cast<std::size_t>(found - cells_.cbegin()), std::memory_order_relaxed);
  return &*found;
}

void HostSheetCells::setFormula(Vexaro::Xlsx::CellPosition position, std::wstring formula) {
  const auto place = std::lower_bound(cells_.begin(), cells_.end(), position, hostCellBefore);
  Cell& cell = place != cells_.end() && place->position == position
                   ? *place
                   : *cells_.insert(place, Cell{position, 0, 0, 0, Vexaro::Xlsx::CellKind::Empty, 0});
  if (cell.formula != 0)
    strings_[cell.formula] = std::move(formula);
  else
    cell.formula = keep(std::move(formula));
  if (cell.shown != 0) strings_[cell.shown].clear();
  cell.shown = 0;
}

std::uint32_t HostSheetCells::keep(std::wstring text) {
  if (text.empty()) return 0;
  // A formula rewritten on the way in keeps the room its longer forms took.
  text.shrink_to_fit();
  strings_.push_back(std::move(text));
  return static_cast<std::uint32_t>(strings_.size() - 1);
}

}  // namespace kelvo
