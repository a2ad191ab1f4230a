#pragma once
// A named table of typed columns of equal length, with column names, optional
// row names and a set of index columns.

#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Selection.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

#include <cstddef>
#include <vector>

namespace Vexaro {

class DataFrame : public Identifiable {
 public:
  DataFrame() = default;
  // The one-column frame of a column, unnamed.
  DataFrame(const DataFrameColumn& column);

  // Adds a column at the right, named "Col" and its position from 1. Every
  // column of a frame has the same length: another length throws.
  void append(const IntVector& values);
  void append(const Vector& values);
  void append(const StringVector& values);
  void append(DataFrameColumn column);

  // Names; each list must have one entry per column (or row), else
  // NumColumnsMismatch. Index columns must name columns of the frame.
  void setColNames(const StringVector& names);
  void setRowNames(const StringVector& names);
  void setIndexedColNames(const StringVector& names);

  StringVector getColNames() const;
  const WString& getColName(std::size_t col) const;
  // Rows without names set are named by their number from 1.
  StringVector getRowNames() const;
  WString getRowName(std::size_t row) const;
  StringVector getIndexedColNames() const;

  std::size_t getNumRows() const;
  std::size_t getNumCols() const { return columns_.size(); }
  // True for a frame without data: no columns or no rows.
  bool empty() const { return getNumRows() == 0; }
  // Removes columns, row names and index columns; the name stays.
  void clear();

  bool isColumn(const WString& name) const;
  int getTypeCode(std::size_t col) const;
  const WString& getTypeName(std::size_t col) const;

  DataFrameElement operator()(std::size_t row, std::size_t col) const;
  // The named columns in the given order, with the frame's name, row names
  // and those of its index columns that are kept.
  DataFrame operator()(Util::All, const StringVector& names) const;
  // The frame without the named columns.
  DataFrame operator()(Util::All, const Util::Except& excluded) const;
  // One column, by name or position.
  const DataFrameColumn& operator()(Util::All, const WString& name) const;
  const DataFrameColumn& operator()(Util::All, std::size_t position) const;

 private:
  std::size_t positionOf(const WString& name) const;
  DataFrame withColumns(const std::vector<std::size_t>& positions) const;

  std::vector<DataFrameColumn> columns_;
  StringVector rowNames_;                // empty when the rows are unnamed
  std::vector<std::size_t> indexedCols_; // positions, in the order given
};

}  // namespace Vexaro
