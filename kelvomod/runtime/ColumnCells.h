#pragma once
// The cells of rows of one sheet column that the ranges within it share,
// when the column holds formulas: the numbers of its cells in one block
// (the plain numbers as read, a formula cell's number as last computed),
// the symbol of each formula cell, and a tree of blocks of rows that a
// range is built from. A range of rows a..b lists the few blocks (and
// lone formula cells) that tile it, so that it is made in steps of the
// tree's height, depends on every formula cell in it and on nothing
// else, and holds a view of the numbers once its cells are computed.
//
// Block k of level l holds rows k * 2^l .. (k + 1) * 2^l - 1 (from 0, in
// the span); level 0 is the rows themselves. Blocks have symbols from
// kFirstBlockLevel on (a smaller one is tiled by its rows): a block symbol
// brings the numbers of its formula cells into the block (on that level)
// or adds up its halves' counts of cells that hold no number (above), so
// that a range knows in as many steps whether it can be a view. A number
// changed where a view reads it is written into a fresh block: values
// taken from a view before stay as they were.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kelvo {

class Symbol;
class Value;

class ColumnCells {
 public:
  static constexpr std::int32_t kFirstBlockLevel = 4;  // blocks of 16 rows

  // rows rows from firstRow (from 1) of the sheet's column; numbers holds
  // the rows' numbers (0 where a cell holds none yet), formulas the symbol
  // of each formula cell (null for a plain number) and others whether the
  // row is neither (a text, a blank, an error, a cell of a spill or array).
  ColumnCells(std::int32_t firstRow, std::int32_t rows, std::shared_ptr<double[]> numbers,
              std::vector<Symbol*> formulas, const std::vector<bool>& others);

  std::int32_t firstRow() const { return firstRow_; }
  std::int32_t rows() const { return rows_; }
  bool holds(std::int32_t first, std::int32_t last) const {
    return first >= firstRow_ && last < firstRow_ + rows_;
  }
  // Of rows first..last (from 0, in the span): the rows that are neither a
  // number nor a formula cell, and the formula cells.
  std::int32_t othersIn(std::int32_t first, std::int32_t last) const;
  std::int32_t formulasIn(std::int32_t first, std::int32_t last) const;
  // The formula cell of the row (from 0), or null.
  Symbol* formulaAt(std::int32_t row) const { return formulas_[static_cast<std::size_t>(row)]; }

  // The blocks (level, index) that tile rows first..last in the order of
  // their rows: rows (level 0) and blocks from kFirstBlockLevel on.
  std::vector<std::pair<std::int32_t, std::int32_t>> tiling(std::int32_t first,
                                                            std::int32_t last) const;
  // The symbol made for block (level, index) from kFirstBlockLevel on;
  // null when none is made.
  Symbol*& blockSymbol(std::int32_t level, std::int32_t index);

  // The number the formula cell of the row now holds, or none (an integer
  // is a number only as integersAreNumbers says).
  // False, nothing changed, when a fresh block cannot be had.
  bool take(std::int32_t row, const Value& value, bool integersAreNumbers);
  // Block (level, index) from kFirstBlockLevel on: that level takes its
  // formula cells' values, a level above counts its halves' cells without
  // a number.
  // False when a number cannot be taken (take).
  bool assemble(std::int32_t level, std::int32_t index, bool integersAreNumbers);
  // The cells without a number in the tiles of rows first..last.
  std::int32_t withoutNumber(std::int32_t first, std::int32_t last) const;
  // The block of numbers, noted as read by a view of rows first..last.
  const std::shared_ptr<double[]>& viewOf(std::int32_t first, std::int32_t last);
  double number(std::int32_t row) const { return numbers_[static_cast<std::size_t>(row)]; }

 private:
  std::int32_t levelSize(std::int32_t level) const;
  bool isViewed(std::int32_t row) const;

  std::int32_t firstRow_ = 0;
  std::int32_t rows_ = 0;
  std::shared_ptr<double[]> numbers_;
  std::vector<Symbol*> formulas_;
  std::vector<std::int32_t> othersAbove_;    // rows + 1 prefix counts
  std::vector<std::int32_t> formulasAbove_;  // rows + 1 prefix counts
  // Of each level: each block's cells without a number (level 0: 0 or 1),
  // whether a view reads it, and its symbol (none on level 0).
  std::vector<std::vector<std::int32_t>> withoutNumber_;
  std::vector<std::vector<std::uint8_t>> viewed_;
  std::vector<std::vector<Symbol*>> blocks_;
};

// What a symbol of a column's cells is: a range of rows (level 0) or
// block index of a level from ColumnCells::kFirstBlockLevel on.
struct ColumnPart {
  std::shared_ptr<ColumnCells> cells;
  std::int32_t level = 0;
  std::int32_t first = 0;  // the first row (from 0, in the span); of a block, its index
  std::int32_t rows = 0;   // of a range

  // The formula cell of a range's row (from 0), or null.
  Symbol* cellAt(std::int32_t row) const {
    return level == 0 && row >= 0 && row < rows ? cells->formulaAt(first + row) : nullptr;
  }
};

}  // namespace kelvo
