#include "kelvomod/runtime/CellLocation.h"

namespace kelvo {

void CellMask::release() {
  if (!owner) return;
  cellFlags = {};
  rowFlags = {};
}

void CellLocation::clear() {
  dropMask();
  static_cast<CellRef&>(*this) = CellRef{};
  lastRow = 0;
  lastColumn = 0;
}

void CellLocation::dropMask() {
  if (!mask) return;
  mask->release();
  mask.reset();
}

CellLocation& CellLocation::assign(const CellLocation& src) {
  dropMask();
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
  return book == other.book && sheet == other.sheet && row == other.row &&
         column == other.column && lastRow == other.lastRow &&
         lastColumn == other.lastColumn && flags == other.flags;
}

}  // namespace kelvo
