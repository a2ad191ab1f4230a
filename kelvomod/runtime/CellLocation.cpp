/*
 * Computes with inclusive cell ranges: setting, comparing, intersecting and growing them, and
 * sizing the mask of cells to skip. Two ranges are related only when their book, sheet and flags
 * agree, which equality, overlap, containment and extension test first. A mask belongs to one
 * location and describes its present rectangle, so set(), assign() and clear() drop it, while
 * assignCell() and extend() leave it and its grid as they are.
 */
#include "kelvomod/runtime/CellLocation.h"

#include "kelvomod/numeric/memory/RecordPool.h"
#include "kelvomod/runtime/FormulaRecordPool.h"

#include <algorithm>
#include <utility>
#include <new>
#include <stdexcept>

namespace kelvo {
namespace {

bool sameSheetAndFlags(const CellRef& a, const CellRef& b) {
  return a.book == b.book && a.sheet == b.sheet && a.flags == b.flags;
}

}  // namespace

void* CellLocation::operator new(std::size_t size) { return formulaRecordPool().take(size); }

void CellLocation::operator delete(void* location, std::size_t size) {
  formulaRecordPool().give(location, size);
}

bool CellRef::equals(const CellRef& other) const {
  return sameSheetAndFlags(*this, other) && row == other.row && column == other.column;
}

bool CellMask::allocate() {
  if (!owner) return false;
  // Clearing first leaves both arrays empty on the early returns below. A range of rows 3-5 and
  // columns 2-3 then gets 3 row flags, 4 x 3 = 12 cell flags and a grid row length of 3.
  release();
  // Widened so that the largest sheet range cannot overflow the sizes.
  const std::int64_t rows = std::int64_t{owner->lastRow} - owner->row + 1;
  const std::int64_t columns = std::int64_t{owner->lastColumn} - owner->column + 1;
  if (rows < 1 || columns < 1) return false;
  try {
    rowFlags.assign(static_cast<std::size_t>(rows), 0);
    cellFlags.assign(static_cast<std::size_t>((rows + 1) * (columns + 1)), 0);
  } catch (const std::bad_alloc&) {
    release();
    return false;
  } catch (const std::length_error&) {
    release();
    return false;
  }
  gridColumns = static_cast<std::size_t>(columns + 1);
  return true;
}

void CellMask::release() {
  if (!owner) return;
  cellFlags = {};
  rowFlags = {};
  gridColumns = 0;
}

CellLocation& CellLocation::init() {
  clear();
  return *this;
}

void CellLocation::clear() {
  dropMask();
  // Assigned through the base, as CellLocation's own copy assignment is deleted.
  static_cast<CellRef&>(*this) = CellRef{};
  lastRow = 0;
  lastColumn = 0;
}

void CellLocation::dropMask() {
  if (!mask) return;
  mask->release();
  mask.reset();
}

CellLocation& CellLocation::assignCell(const CellRef& src) {
  static_cast<CellRef&>(*this) = src;
  return *this;
}

CellLocation& CellLocation::assign(const CellLocation& src) {
  dropMask();
  // The test comes after the drop, so assigning a location to itself still loses its mask.
  if (&src == this) return *this;
  static_cast<CellRef&>(*this) = src;
  lastRow = src.lastRow;
  lastColumn = src.lastColumn;
  return *this;
}

bool CellLocation::isValid() const {
  return sheet != 0 && row > 0 && column > 0 && lastRow >= row && lastColumn >= column;
}

bool CellLocation::equals(const CellLocation& other) const {
  return CellRef::equals(other) && lastRow == other.lastRow && lastColumn == other.lastColumn;
}

bool CellLocation::intersect(const CellLocation& other, CellLocation& out) const {
  if (!sameSheetAndFlags(*this, other)) return false;
  out.book = book;
  out.sheet = sheet;
  // Each bound is computed from the same bound of both inputs, so out may be one of them. Rows 2-5
  // and 4-9 give 4-5; rows 2-3 and 5-9 give 5-3, which is no overlap.
  out.row = std::max(row, other.row);
  out.lastRow = std::min(lastRow, other.lastRow);
  if (out.lastRow < out.row) return false;
  out.column = std::max(column, other.column);
  out.lastColumn = std::min(lastColumn, other.lastColumn);
  return out.lastColumn >= out.column;
}

void CellLocation::set(std::int32_t sheetIndex, std::int32_t firstRow, std::int32_t firstColumn,
                       std::int32_t lastRowIndex, std::int32_t lastColumnIndex,
                       std::int32_t bookIndex) {
  dropMask();
  flags = 0;
  book = static_cast<std::uint8_t>(bookIndex);
  sheet = static_cast<std::uint8_t>(sheetIndex);
  row = lastRow = firstRow;
  column = lastColumn = static_cast<std::int16_t>(firstColumn);
  // First row 9 with last row 4 becomes 4-9; a last row of 0 leaves the single row 9.
  if (lastRowIndex > 0) {
    lastRow = lastRowIndex;
    if (lastRow < row) std::swap(row, lastRow);
  }
  if (lastColumnIndex > 0) {
    lastColumn = static_cast<std::int16_t>(lastColumnIndex);
    if (lastColumn < column) std::swap(column, lastColumn);
  }
}

bool CellLocation::intersects(const CellLocation& other) const {
  return sameSheetAndFlags(*this, other) &&
         std::max(row, other.row) <= std::min(lastRow, other.lastRow) &&
         std::max(column, other.column) <= std::min(lastColumn, other.lastColumn);
}

bool CellLocation::isInside(const CellLocation& outer) const {
  return sameSheetAndFlags(*this, outer) && row >= outer.row && lastRow <= outer.lastRow &&
         column >= outer.column && lastColumn <= outer.lastColumn;
}

bool CellLocation::extend(const CellLocation& other) {
  if (!sameSheetAndFlags(*this, other)) return false;
  // Neither range is tested for validity: a first row of 0 in either one becomes the first row of
  // the result.
  row = std::min(row, other.row);
  column = std::min(column, other.column);
  lastRow = std::max(lastRow, other.lastRow);
  lastColumn = std::max(lastColumn, other.lastColumn);
  return true;
}

}  // namespace kelvo
