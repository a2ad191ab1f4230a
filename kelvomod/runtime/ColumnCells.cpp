/*
 * Keeps a column's numbers in one shared block and, over its rows, a tree of blocks that counts
 * the cells without a number. tiling cuts a row range into tree blocks and single rows, and
 * withoutNumber and viewOf both work on those tiles. Counts start at zero and are filled from
 * below: take settles a row, assemble sums rows or two halves, so a count holds only once
 * everything under it is settled. viewOf marks its tiles, and take consults the marks before it
 * overwrites a number.
 */
#include "kelvomod/runtime/ColumnCells.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>

namespace kelvo {

ColumnCells::ColumnCells(std::int32_t firstRow, std::int32_t rows,
                         std::shared_ptr<double[]> numbers, std::vector<Symbol*> formulas,
                         const std::vector<bool>& others)
    : firstRow_(firstRow),
      rows_(rows),
      numbers_(std::move(numbers)),
      formulas_(std::move(formulas)) {
  othersAbove_.assign(static_cast<std::size_t>(rows) + 1, 0);
  formulasAbove_.assign(static_cast<std::size_t>(rows) + 1, 0);
  for (std::size_t row = 0; row < static_cast<std::size_t>(rows); ++row) {
    othersAbove_[row + 1] = othersAbove_[row] + (others[row] ? 1 : 0);
    formulasAbove_[row + 1] = formulasAbove_[row] + (formulas_[row] ? 1 : 0);
  }
  for (std::int32_t level = 0, size = rows; size > 0; ++level, size = levelSize(level)) {
    // Levels between the rows and the first block level are never tiles.
    const bool tiles = level == 0 || level >= kFirstBlockLevel;
    // The levels between stay as empty vectors so that a level number still indexes directly. With
    // 40 rows the sizes run 40, 20, 10, 5, 2, 1: level 4 gets two blocks, level 5 one, and the
    // loop stops there.
    const std::size_t count = tiles ? static_cast<std::size_t>(size) : 0;
    withoutNumber_.emplace_back(count, 0);
    viewed_.emplace_back(count, 0);
    blocks_.emplace_back(level == 0 ? 0 : count, nullptr);
    if (size == 1) break;
  }
}

std::int32_t ColumnCells::levelSize(std::int32_t level) const {
  // Only the blocks that lie whole in the span: a tile never passes its end.
  return level < 31 ? rows_ >> level : 0;
}

std::int32_t ColumnCells::othersIn(std::int32_t first, std::int32_t last) const {
  return othersAbove_[static_cast<std::size_t>(last) + 1] -
         othersAbove_[static_cast<std::size_t>(first)];
}

std::int32_t ColumnCells::formulasIn(std::int32_t first, std::int32_t last) const {
  return formulasAbove_[static_cast<std::size_t>(last) + 1] -
         formulasAbove_[static_cast<std::size_t>(first)];
}

std::vector<std::pair<std::int32_t, std::int32_t>> ColumnCells::tiling(std::int32_t first,
                                                                       std::int32_t last) const {
  std::vector<std::pair<std::int32_t, std::int32_t>> tiles;
  std::int32_t low = first;
  std::int32_t high = last + 1;  // past the end, in blocks of the level
  // A block below the first level that has symbols is its rows.
  const auto tile = [&](std::int32_t level, std::int32_t index) {
    if (level == 0 || level >= kFirstBlockLevel) {
      tiles.emplace_back(level, index);
      return;
    }
    for (std::int32_t row = index << level; row < (index + 1) << level; ++row)
      tiles.emplace_back(0, row);
  };
  for (std::int32_t level = 0; low < high; ++level, low >>= 1, high >>= 1) {
    // An odd low is a right half and an odd high ends on a left half, so neither fits a larger
    // block within the range and each is cut off here. Rows 3..40 give rows 3 to 15 singly, block
    // 1 of level 4 (rows 16..31) and rows 32 to 40 singly.
    if (low & 1) tile(level, low++);
    if (high & 1) tile(level, --high);
  }
  // In the order of their rows.
  std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) {
    return (std::int64_t{a.second} << a.first) < (std::int64_t{b.second} << b.first);
  });
  return tiles;
}

Symbol*& ColumnCells::blockSymbol(std::int32_t level, std::int32_t index) {
  return blocks_[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)];
}

bool ColumnCells::isViewed(std::int32_t row) const {
  for (std::size_t level = 0; level < viewed_.size(); ++level) {
    const std::size_t index = static_cast<std::size_t>(row) >> level;
    // The bounds test covers the empty levels and the last rows of the span, which may lie in no
    // whole block of this level.
    if (index < viewed_[level].size() && viewed_[level][index]) return true;
  }
  return false;
}

bool ColumnCells::take(std::int32_t row, const Value& value, bool integersAreNumbers) {
  const std::size_t at = static_cast<std::size_t>(row);
  const bool number =
      (value.kind == kind::number || (integersAreNumbers && value.kind == kind::integer)) &&
      !value.binding && !value.declaredType;
  // A value that is no number leaves the old one in the block and only marks the row; an equal
  // number needs no write, hence no copy.
  if (!number || numbers_[at] == value.number) {
    withoutNumber_[0][at] = number ? 0 : 1;
    return true;
  }
  if (isViewed(row)) {
    // Views read the block: the numbers go on in a copy of it.
    std::unique_ptr<double[]> copy = tryAllocateZeroedNumbers(static_cast<std::size_t>(rows_));
    if (!copy) return false;
    std::copy_n(numbers_.get(), rows_, copy.get());
    numbers_ = std::move(copy);
    // No view reads the fresh block yet, so the marks start over.
    for (std::vector<std::uint8_t>& level : viewed_) std::fill(level.begin(), level.end(), 0);
  }
  numbers_[at] = value.number;
  withoutNumber_[0][at] = 0;
  return true;
}

bool ColumnCells::assemble(std::int32_t level, std::int32_t index, bool integersAreNumbers) {
  std::int32_t count = 0;
  if (level == kFirstBlockLevel) {
    for (std::int32_t row = index << level; row < (index + 1) << level; ++row) {
      const Symbol* cell = formulas_[static_cast<std::size_t>(row)];
      if (cell && !take(row, cell->value, integersAreNumbers)) return false;
      count += withoutNumber_[0][static_cast<std::size_t>(row)];
    }
  } else {
    // Block 1 of level 5 adds blocks 2 and 3 of level 4, so both must be assembled first.
    const std::size_t left = static_cast<std::size_t>(index) * 2;
    for (std::size_t half = left; half < left + 2; ++half)
      count += withoutNumber_[static_cast<std::size_t>(level) - 1][half];
  }
  withoutNumber_[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)] = count;
  return true;
}

std::int32_t ColumnCells::withoutNumber(std::int32_t first, std::int32_t last) const {
  std::int32_t count = 0;
  for (const auto& [level, index] : tiling(first, last))
    count += withoutNumber_[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)];
  return count;
}

// The result refers to the member itself, so a holder needs its own copy of the pointer to keep
// the present block once take replaces it.
const std::shared_ptr<double[]>& ColumnCells::viewOf(std::int32_t first, std::int32_t last) {
  for (const auto& [level, index] : tiling(first, last))
    viewed_[static_cast<std::size_t>(level)][static_cast<std::size_t>(index)] = 1;
  return numbers_;
}

}  // namespace kelvo
