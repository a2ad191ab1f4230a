#pragma once
// Cell locations: a rectangular range of worksheet cells, or of the element
// positions of an array-valued symbol, with an optional exclusion mask.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

struct CellLocation;

// One cell: the leading part of a CellLocation. A CellLocation is passed
// wherever a CellRef is expected; the cell meant is its first cell.
struct CellRef {
  // Same book, sheet, row, column and flags.
  bool equals(const CellRef& other) const;

  std::uint8_t book = 0;   // 0 is the model's own workbook
  std::uint8_t sheet = 0;  // 1-based; 0 = no worksheet (array positions)
  std::int32_t row = 0;    // 1-based (the first row of a location)
  std::int16_t column = 0; // 1-based (the first column of a location)
  std::uint8_t flags = 0;  // 0 worksheet cells, 1 array element positions
};

// Cells of a range that the subtotal-style functions skip.
struct CellMask {
  explicit CellMask(const CellLocation* owner) : owner(owner) {}

  // Sizes both flag arrays for the owner's range, every flag 0: one row flag
  // per row and a grid of (rows + 1) x (columns + 1) cell flags. False, with
  // no arrays, when there is no owner, the owner's range is not ordered or
  // the memory cannot be had.
  bool allocate();
  // Frees both flag arrays (only while an owner is set; the arrays exist
  // only then). The record itself is deleted by its location.
  void release();
  // The cell flag of (row - first row, column - first column); the grid must
  // have been allocated and both offsets must lie inside the owner's range.
  std::uint8_t& cellFlag(std::int32_t rowOffset, std::int32_t columnOffset) {
    return cellFlags[static_cast<std::size_t>(rowOffset) * gridColumns +
                     static_cast<std::size_t>(columnOffset)];
  }

  const CellLocation* owner = nullptr;  // the range the mask covers, not owned
  std::int32_t formulaEntry = -1;       // formula-table entry of the range's cell, -1 none
  std::vector<std::uint8_t> cellFlags;  // (rows + 1) x (columns + 1), 1 = skip the cell
  std::vector<std::uint8_t> rowFlags;   // one per row, 1 = skip the row
  std::size_t gridColumns = 0;          // columns + 1: the row length of cellFlags
};

// A range from (row, column) to (lastRow, lastColumn), both inclusive.
struct CellLocation : CellRef {
  CellLocation() = default;
  CellLocation(const CellLocation&) = delete;
  CellLocation& operator=(const CellLocation&) = delete;
  // A location made on its own, as every cell's symbol has one, is kept
  // among the formula records (FormulaRecordPool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* location, std::size_t size);

  // Every field 0 and no mask, as a new location; returns the location.
  CellLocation& init();
  // Releases and deletes the mask and sets every field to zero.
  void clear();
  // Releases and deletes the mask; nothing else changes.
  void dropMask();
  // Copies book, sheet, first row, first column and flags of src; the last
  // row and column and the mask stay as they were.
  CellLocation& assignCell(const CellRef& src);
  // Drops this location's mask and copies every field of src except its mask.
  CellLocation& assign(const CellLocation& src);
  // Drops the mask and clears the flags, stores book and sheet and the first
  // cell as both corners; a last row (column) above 0 then replaces the last
  // one, swapped with the first when it is smaller.
  void set(std::int32_t sheetIndex, std::int32_t firstRow, std::int32_t firstColumn,
           std::int32_t lastRowIndex, std::int32_t lastColumnIndex, std::int32_t bookIndex);
  // Marks the range as element positions of an array symbol (flags 1), not
  // worksheet cells: locked.
  void lock() { flags = 1; }
  bool isLocked() const { return flags == 1; }
  // Sheet not 0, rows and columns positive and ordered; book and flags are
  // not examined.
  bool isValid() const;
  // Same book, sheet, rows, columns and flags; masks are ignored.
  bool equals(const CellLocation& other) const;
  // Same book, sheet and flags as outer, with rows and columns inside it.
  bool isInside(const CellLocation& outer) const;

  // The common cells of both ranges into out. False, with out untouched,
  // when book, sheet or flags differ. Otherwise out takes the book and sheet
  // and the overlap of the rows; when the rows do not overlap the result is
  // false and out's columns stay as they were, else out takes the overlap
  // of the columns and the result says whether they overlap. out's flags and
  // mask are never written.
  bool intersect(const CellLocation& other, CellLocation& out) const;
  // True when both ranges lie in one book and sheet, have the same flags and
  // share at least one cell.
  bool intersects(const CellLocation& other) const;
  // Grows the range to the bounding box of both ranges; false, and nothing
  // changes, unless book, sheet and flags are equal. The mask is untouched.
  bool extend(const CellLocation& other);

  std::int32_t lastRow = 0;
  std::int16_t lastColumn = 0;
  std::unique_ptr<CellMask> mask;  // owned; null unless a mask was built
};

}  // namespace kelvo
