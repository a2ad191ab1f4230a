#pragma once
// A named table of typed columns of equal length, with column names, optional
// row names and a set of index columns. Rows and columns are addressed by
// position or by name; rows without names given are named by their number
// from 1.

#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/JsonStringPortable.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/MatrixExportable.h"
#include "platform/pellum/RowNames.h"
#include "platform/pellum/Selection.h"
#include "platform/pellum/Serializable.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

#include <concepts>
#include <cstddef>
#include <vector>

namespace Vexaro {

class DataFrameRow;

// What selects rows or columns for a part of a frame: all of them, all but
// the named ones, the given positions or the given names.
template <typename S>
concept FrameSelector = std::same_as<S, Util::All> || std::same_as<S, Util::Except> ||
    std::same_as<S, IntVector> || std::same_as<S, StringVector>;

class DataFrame : public MatrixExportable,
                  public Identifiable,
                  public Serializable,
                  public JSON::StringPortable {
 public:
  DataFrame() = default;
  explicit DataFrame(const WString& name) { setName(name); }
  // The one-column frame of a column, unnamed.
  DataFrame(const DataFrameColumn& column);
  // The one-row frame of a row, with its row name.
  explicit DataFrame(const DataFrameRow& row);
  // A number column per column of the matrix, with the matrix's name.
  explicit DataFrame(const Matrix& matrix);

  // Adds a column at the right (append) or before position (insert; the
  // number of columns appends), named "Col" and its position from 1 when
  // unnamed. Every column of a frame has the same length: another length,
  // or a position past the end, throws and leaves the frame unchanged.
  DataFrame& append(const IntVector& values);
  DataFrame& append(const Vector& values);
  DataFrame& append(const StringVector& values);
  DataFrame& append(DataFrameColumn column);
  // Every column of other, with their names.
  DataFrame& append(const DataFrame& other);
  DataFrame& insert(std::size_t position, const IntVector& values);
  DataFrame& insert(std::size_t position, const Vector& values);
  DataFrame& insert(std::size_t position, const StringVector& values);
  DataFrame& insert(std::size_t position, DataFrameColumn column);
  DataFrame& insert(std::size_t position, const DataFrame& other);
  // A number column per column of the matrix.
  DataFrame& append(const Matrix& matrix);
  DataFrame& insert(std::size_t position, const Matrix& matrix);

  // The columns as a matrix (each numeric without empty cells), and its
  // elements column after column.
  Matrix toMatrix() const override;
  Vector toDoubleVector() const override;

  // Names; each list must have one entry per column (or row), else
  // NumColumnsMismatch. Index columns must name columns of the frame.
  DataFrame& setColNames(const StringVector& names);
  DataFrame& setRowNames(const StringVector& names);
  DataFrame& setIndexedColNames(const StringVector& names);
  DataFrame& setColName(std::size_t col, const WString& name);
  DataFrame& setColName(const WString& col, const WString& name);
  DataFrame& setRowName(std::size_t row, const WString& name);
  DataFrame& setRowName(const WString& row, const WString& name);

  // The names, kept in the frame until it changes.
  const StringVector& getColNames() const { return colNames_; }
  const StringVector& getRowNames() const { return rowNames_.list(getNumRows()); }
  // The names at the given positions, as a new list.
  StringVector getColNames(const IntVector& positions) const;
  StringVector getRowNames(const IntVector& positions) const;
  const WString& getColName(std::size_t col) const;
  WString getRowName(std::size_t row) const;
  StringVector getIndexedColNames() const;
  IntVector getIndexedColIndices() const;

  // Positions by name; an unknown name throws.
  std::size_t getColIndex(const WString& name) const;
  std::size_t getRowIndex(const WString& name) const;
  IntVector getColIndexes(const StringVector& names) const;
  IntVector getRowIndexes(const StringVector& names) const;

  std::size_t getNumRows() const;
  std::size_t getNumCols() const { return columns_.size(); }
  // The number of columns of the given type code.
  std::size_t getNumCols(int typeCode) const;
  // True for a frame without data: no columns or no rows.
  bool empty() const { return getNumRows() == 0; }
  // Removes columns, row names and index columns; the name stays.
  void clear();
  void swap(DataFrame& other) noexcept;

  bool isColumn(const WString& name) const;
  bool isRow(const WString& name) const;
  bool isIndexColumn(const WString& name) const;
  // Integer and number columns are numeric; a frame is when all its columns are.
  bool isNumeric() const;
  bool isNumeric(std::size_t col) const;
  int getTypeCode(std::size_t col) const;
  const WString& getTypeName(std::size_t col) const;
  IntVector getTypeCodes() const;
  StringVector getTypeNames() const;

  DataFrameElement operator()(std::size_t row, std::size_t col) const;
  // The same element pointing at its row and column names.
  DataFrameElement namedElement(std::size_t row, std::size_t col) const;
  // One column, by name or position.
  const DataFrameColumn& operator()(Util::All, const WString& name) const;
  const DataFrameColumn& operator()(Util::All, std::size_t position) const;
  // A copy of one column that knows its position and the row names.
  DataFrameColumn column(std::size_t position) const;
  // A copy of one row.
  DataFrameRow row(std::size_t position) const;
  // A new frame of the selected rows and columns, in the order selected,
  // with the frame's name, the selected row names and the index columns
  // that are kept. Unknown names and positions throw.
  template <FrameSelector R, FrameSelector K>
  DataFrame operator()(const R& rows, const K& cols) const {
    return withCells(rowPositions(rows), colPositions(cols));
  }

  // One line of column names, then one line per row: its name and its
  // elements, separated by tabs.
  WString toString() const override;
  // The table document (see JsonFrames.h), as it is or with every cell as
  // text; the rows as arrays, headed by the column names when withHeader is set.
  WString toJson() const override { return toJsonCoerce(false); }
  WString toJsonCoerce(bool asTexts) const;
  WString toJsonArray(bool withHeader) const;
  // Becomes the frame of a table document or of an array of column arrays;
  // a text that is neither throws and changes nothing. The name stays.
  void fromJsonString(const WString& json) override;
  // The UTF-8 file of the table document, written or read.
  void load(const WString& path) override;
  void save(const WString& path) const override;

 private:
  std::vector<std::size_t> rowPositions(const Util::All&) const;
  std::vector<std::size_t> rowPositions(const Util::Except& excluded) const;
  std::vector<std::size_t> rowPositions(const IntVector& positions) const;
  std::vector<std::size_t> rowPositions(const StringVector& names) const;
  std::vector<std::size_t> colPositions(const Util::All&) const;
  std::vector<std::size_t> colPositions(const Util::Except& excluded) const;
  std::vector<std::size_t> colPositions(const IntVector& positions) const;
  std::vector<std::size_t> colPositions(const StringVector& names) const;
  // Every position below count but the excluded ones.
  static std::vector<std::size_t> allBut(std::size_t count,
                                         const std::vector<std::size_t>& excluded);

  std::size_t positionOf(const WString& name) const;
  DataFrame withCells(const std::vector<std::size_t>& rows,
                      const std::vector<std::size_t>& cols) const;
  // Puts columns before position after checking them all; unnamed columns
  // are named "Col" and their position from 1.
  DataFrame& insertColumns(std::size_t position, std::vector<DataFrameColumn> columns);
  void checkColumnLength(std::size_t length) const;
  void refreshColNames();

  std::vector<DataFrameColumn> columns_;
  StringVector colNames_;  // the columns' names, in order
  RowNames rowNames_;
  std::vector<std::size_t> indexedCols_;  // positions, in the order given
};

}  // namespace Vexaro
