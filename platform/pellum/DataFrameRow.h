#pragma once
// One row of a frame, taken out of it as a copy: its position there, its
// name and its cells with their column names and types. Changing a row
// leaves the frame as it is.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameExportable.h"

#include <cstddef>

namespace Vexaro {

class DataFrameRow : public DataFrameExportable {
 public:
  // The row at position of frame, which the caller has checked.
  DataFrameRow(const DataFrame& frame, std::size_t position);

  std::size_t getRowIndex() const { return position_; }
  WString getRowName() const { return cells_.getRowName(0); }
  void setRowName(const WString& name) { cells_.setRowName(0, name); }
  std::size_t getNumCols() const { return cells_.getNumCols(); }
  const StringVector& getColNames() const { return cells_.getColNames(); }
  const WString& getColName(std::size_t col) const { return cells_.getColName(col); }
  std::size_t getColIndex(const WString& name) const { return cells_.getColIndex(name); }
  int getTypeCode(std::size_t col) const { return cells_.getTypeCode(col); }
  int getTypeCode(const WString& col) const { return cells_.getTypeCode(getColIndex(col)); }
  const WString& getTypeName(std::size_t col) const { return cells_.getTypeName(col); }
  const WString& getTypeName(const WString& col) const {
    return cells_.getTypeName(getColIndex(col));
  }

  // The cells, names and types of other; the position stays.
  void set(const DataFrameRow& other) { cells_ = other.cells_; }
  void swap(DataFrameRow& other) noexcept;

  // The one-row frame of the row.
  DataFrame toDataFrame() const override { return cells_; }
  WString toString() const override { return cells_.toString(); }

 private:
  std::size_t position_;
  DataFrame cells_;
};

}  // namespace Vexaro
