#pragma once
// Cell locations: a rectangular range of worksheet cells, or of the element
// positions of an array-valued symbol, with an optional exclusion mask.

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

struct CellLocation;

// One cell: the leading part of a CellLocation. A CellLocation is passed
// wherever a CellRef is expected; the cell meant is its first cell.
struct CellRef {
  std::uint8_t book = 0;   // 0 is the model's own workbook
  std::uint8_t sheet = 0;  // 1-based; 0 = no worksheet (array positions)
  std::int32_t row = 0;    // 1-based (the first row of a location)
  std::int16_t column = 0; // 1-based (the first column of a location)
  std::uint8_t flags = 0;  // 0 worksheet cells, 1 array element positions
};

// Cells of a range that the subtotal-style functions skip.
struct CellMask {
  explicit CellMask(const CellLocation* owner) : owner(owner) {}

  // Frees both flag arrays (only while an owner is set; the arrays exist
  // only then). The record itself is deleted by its location.
  void release();

  const CellLocation* owner = nullptr;  // the range the mask covers, not owned
  std::int32_t formulaEntry = -1;       // formula-table entry of the range's cell, -1 none
  std::vector<std::uint8_t> cellFlags;  // (rows + 1) x (columns + 1), 1 = skip the cell
  std::vector<std::uint8_t> rowFlags;   // one per row, 1 = skip the row
};

// A range from (row, column) to (lastRow, lastColumn), both inclusive.
struct CellLocation : CellRef {
  CellLocation() = default;
  CellLocation(const CellLocation&) = delete;
  CellLocation& operator=(const CellLocation&) = delete;

  // Releases and deletes the mask and sets every field to zero.
  void clear();
  // Releases and deletes the mask; nothing else changes.
  void dropMask();
  // Drops this location's mask and copies every field of src except its mask.
  CellLocation& assign(const CellLocation& src);
  // Sheet not 0, rows and columns positive and ordered; book and flags are
  // not examined.
  bool isValid() const;
  // Same book, sheet, rows, columns and flags; masks are ignored.
  bool equals(const CellLocation& other) const;

  std::int32_t lastRow = 0;
  std::int16_t lastColumn = 0;
  std::unique_ptr<CellMask> mask;  // owned; null unless a mask was built
};

}  // namespace kelvo
