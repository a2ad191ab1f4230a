/*
 * Keeps a table as a list of equally long columns, with a parallel list of their names, the row
 * names and the positions of the index columns. The append and insert overloads shown here end in
 * insertColumns, which checks everything before it changes anything. Selections first turn names,
 * positions or exclusions into plain position lists, from which withCells builds the new frame.
 * Names are looked up in colNames_, not in the columns, so code that renames, adds or removes a
 * column must keep both in step, and indexedCols_ too when positions move.
 */
#include "platform/pellum/DataFrame.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrameRow.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>
#include <utility>

namespace Vexaro {
namespace {

void requireCount(std::size_t given, std::size_t wanted, const char* what) {
  if (given != wanted)
    throw NumColumnsMismatch(std::to_string(given) + " " + what + " names given for " +
                             std::to_string(wanted) + ".");
}

// Accepts 0 to size - 1: with size 3, position 2 passes while 3 and -1 throw. With size 0 every
// position throws.
std::size_t checkedPosition(std::int32_t position, std::size_t size) {
  if (position < 0 || static_cast<std::size_t>(position) >= size)
    throwIndexOutOfRange(static_cast<std::size_t>(position), size);
  return static_cast<std::size_t>(position);
}

}  // namespace

// The copy gives up its row names and position, since the frame holds row names once for all
// columns. An unnamed column keeps its empty name here; only insertColumns makes up "Col" names.
DataFrame::DataFrame(const DataFrameColumn& column) {
  columns_.push_back(column);
  columns_.back().placeAt(0, RowNames());
  refreshColNames();
}

DataFrame::DataFrame(const DataFrameRow& row) : DataFrame(row.toDataFrame()) {}

// The empty name makes insertColumns name the column after its position; the other overloads that
// take bare values do the same.
DataFrame& DataFrame::append(const IntVector& values) {
  return append(DataFrameColumn(L"", values));
}
DataFrame& DataFrame::append(const Vector& values) { return append(DataFrameColumn(L"", values)); }
DataFrame& DataFrame::append(const StringVector& values) {
  return append(DataFrameColumn(L"", values));
}
DataFrame& DataFrame::append(DataFrameColumn column) {
  return insert(columns_.size(), std::move(column));
}
DataFrame& DataFrame::append(const DataFrame& other) { return insert(columns_.size(), other); }

DataFrame& DataFrame::insert(std::size_t position, const IntVector& values) {
  return insert(position, DataFrameColumn(L"", values));
}
DataFrame& DataFrame::insert(std::size_t position, const Vector& values) {
  return insert(position, DataFrameColumn(L"", values));
}
DataFrame& DataFrame::insert(std::size_t position, const StringVector& values) {
  return insert(position, DataFrameColumn(L"", values));
}
DataFrame& DataFrame::insert(std::size_t position, DataFrameColumn column) {
  std::vector<DataFrameColumn> columns;
  columns.push_back(std::move(column));
  return insertColumns(position, std::move(columns));
}

// Brings in the columns but not other's index columns. Its row names are taken only when this
// frame has no columns yet; otherwise the present ones stay.
DataFrame& DataFrame::insert(std::size_t position, const DataFrame& other) {
  if (other.columns_.empty()) return *this;
  // Must be worked out before insertColumns, after which columns_ is no longer empty.
  const bool takesRowNames = columns_.empty() && other.rowNames_.named();
  const RowNames otherRowNames = other.rowNames_;  // other may be this frame
  // The columns are passed by value, so a frame can be inserted into itself: the copy is complete
  // before columns_ changes.
  insertColumns(position, other.columns_);
  if (takesRowNames) rowNames_ = otherRowNames;
  return *this;
}

// The columns must agree in length with each other, because a frame without columns accepts any
// length from each of them. Both insert overloads here meet this: one passes a single column, the
// other the columns of an existing frame.
DataFrame& DataFrame::insertColumns(std::size_t position, std::vector<DataFrameColumn> columns) {
  // Position and lengths are checked before the first change, so a refused insert leaves the frame
  // as it was.
  if (position > columns_.size()) throwIndexOutOfRange(position, columns_.size());
  for (const auto& column : columns) checkColumnLength(column.size());
  // Row names left in a frame without columns belong to no rows of the new data.
  if (columns_.empty() && !columns.empty()) rowNames_.clear();
  // Index columns are kept as positions, so those at or right of the insertion move along. With
  // index columns 0 and 2, inserting two columns before position 1 gives 0 and 4.
  for (std::size_t& index : indexedCols_)
    if (index >= position) index += columns.size();
  std::vector<WString> names;
  names.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The number is the column's final position from 1: two unnamed columns inserted at position 3
    // become Col4 and Col5. Names already in the frame are not consulted.
    if (columns[i].getName().empty())
      columns[i].setName(L"Col" + Convert::toString(static_cast<std::int32_t>(position + i + 1)));
    // Stored columns carry position 0 and no row names; column() fills in both on the copy it
    // returns.
    columns[i].placeAt(0, RowNames());
    names.push_back(columns[i].getName());
  }
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(position),
                  std::make_move_iterator(columns.begin()), std::make_move_iterator(columns.end()));
  // Only the new names are written: appending column by column stays linear.
  std::vector<WString>& colNames = colNames_.items();
  colNames.insert(colNames.begin() + static_cast<std::ptrdiff_t>(position),
                  std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
  return *this;
}

// The first column fixes the length for the rest. A frame that has columns but no rows therefore
// accepts only columns of length 0.
void DataFrame::checkColumnLength(std::size_t length) const {
  if (!columns_.empty() && length != getNumRows())
    throw Exception("A column of " + std::to_string(length) + " elements does not fit frame " +
                        quoted(getName()) + " of " + std::to_string(getNumRows()) + " rows.",
                    InvalidData);
}

// Rebuilds the whole list from the columns, which suits changes to many names; setColName and
// insertColumns update only the entries concerned.
void DataFrame::refreshColNames() {
  StringVector names;
  names.reserve(columns_.size());
  for (const auto& column : columns_) names.push_back(column.getName());
  colNames_ = std::move(names);
}

DataFrame& DataFrame::setColNames(const StringVector& names) {
  requireCount(names.size(), columns_.size(), "column");
  for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].setName(names.items()[c]);
  refreshColNames();
  return *this;
}

DataFrame& DataFrame::setRowNames(const StringVector& names) {
  requireCount(names.size(), getNumRows(), "row");
  rowNames_.set(names);
  return *this;
}

// Fewer names than columns are fine and an empty list removes the index. The positions are
// collected aside, so an unknown name throws before indexedCols_ changes.
DataFrame& DataFrame::setIndexedColNames(const StringVector& names) {
  if (names.size() > columns_.size()) requireCount(names.size(), columns_.size(), "index column");
  std::vector<std::size_t> positions;
  for (const WString& name : names) positions.push_back(positionOf(name));
  indexedCols_ = std::move(positions);
  return *this;
}

// Writes the name in both places, as getColName reads the column while lookups read colNames_.
DataFrame& DataFrame::setColName(std::size_t col, const WString& name) {
  if (col >= columns_.size()) throwIndexOutOfRange(col, columns_.size());
  columns_[col].setName(name);
  colNames_.items()[col] = name;
  return *this;
}

DataFrame& DataFrame::setColName(const WString& col, const WString& name) {
  return setColName(positionOf(col), name);
}

DataFrame& DataFrame::setRowName(std::size_t row, const WString& name) {
  if (row >= getNumRows()) throwIndexOutOfRange(row, getNumRows());
  rowNames_.rename(row, name, getNumRows());
  return *this;
}

DataFrame& DataFrame::setRowName(const WString& row, const WString& name) {
  return setRowName(getRowIndex(row), name);
}

// The result follows the order given and keeps repeats: positions 2, 0, 2 give three names.
StringVector DataFrame::getColNames(const IntVector& positions) const {
  StringVector names;
  for (std::int32_t position : positions)
    names.push_back(colNames_.items()[checkedPosition(position, getNumCols())]);
  return names;
}

StringVector DataFrame::getRowNames(const IntVector& positions) const {
  StringVector names;
  for (std::int32_t position : positions)
    names.push_back(rowNames_.name(checkedPosition(position, getNumRows())));
  return names;
}

const WString& DataFrame::getColName(std::size_t col) const {
  if (col >= columns_.size()) throwIndexOutOfRange(col, columns_.size());
  return columns_[col].getName();
}

WString DataFrame::getRowName(std::size_t row) const {
  if (row >= getNumRows()) throwIndexOutOfRange(row, getNumRows());
  return rowNames_.name(row);
}

// The names are read from the columns at each call, so renaming an index column shows here without
// touching indexedCols_.
StringVector DataFrame::getIndexedColNames() const {
  StringVector names;
  for (std::size_t position : indexedCols_) names.push_back(columns_[position].getName());
  return names;
}

IntVector DataFrame::getIndexedColIndices() const {
  IntVector positions;
  for (std::size_t position : indexedCols_)
    positions.push_back(static_cast<std::int32_t>(position));
  return positions;
}

std::size_t DataFrame::getColIndex(const WString& name) const { return positionOf(name); }

std::size_t DataFrame::getRowIndex(const WString& name) const {
  return rowNames_.position(name, getNumRows());
}

IntVector DataFrame::getColIndexes(const StringVector& names) const {
  IntVector positions;
  for (const WString& name : names)
    positions.push_back(static_cast<std::int32_t>(positionOf(name)));
  return positions;
}

IntVector DataFrame::getRowIndexes(const StringVector& names) const {
  IntVector positions;
  for (const WString& name : names)
    positions.push_back(static_cast<std::int32_t>(getRowIndex(name)));
  return positions;
}

std::size_t DataFrame::getNumRows() const { return columns_.empty() ? 0 : columns_.front().size(); }

std::size_t DataFrame::getNumCols(int typeCode) const {
  return static_cast<std::size_t>(
      std::count_if(columns_.begin(), columns_.end(),
                    [&](const auto& column) { return column.getTypeCode() == typeCode; }));
}

// All four go together: index positions left behind would point past the end of columns_ in
// getIndexedColNames.
void DataFrame::clear() {
  columns_.clear();
  colNames_.clear();
  rowNames_.clear();
  indexedCols_.clear();
}

// Exchanges whole objects, so inherited state such as the name goes along with the columns.
void DataFrame::swap(DataFrame& other) noexcept { std::swap(*this, other); }

bool DataFrame::isColumn(const WString& name) const { return colNames_.exists(name); }

bool DataFrame::isRow(const WString& name) const { return getRowNames().exists(name); }

// Compares names, not positions, so a name shared by an index column and another column counts as
// indexed.
bool DataFrame::isIndexColumn(const WString& name) const {
  return std::any_of(indexedCols_.begin(), indexedCols_.end(),
                     [&](std::size_t position) { return columns_[position].getName() == name; });
}

// A frame without columns is numeric, as no column contradicts it.
bool DataFrame::isNumeric() const {
  return std::all_of(columns_.begin(), columns_.end(),
                     [](const auto& column) { return column.isNumeric(); });
}

bool DataFrame::isNumeric(std::size_t col) const { return (*this)(Util::all, col).isNumeric(); }

int DataFrame::getTypeCode(std::size_t col) const { return (*this)(Util::all, col).getTypeCode(); }

const WString& DataFrame::getTypeName(std::size_t col) const {
  return (*this)(Util::all, col).getTypeName();
}

IntVector DataFrame::getTypeCodes() const {
  IntVector codes;
  for (const auto& column : columns_) codes.push_back(column.getTypeCode());
  return codes;
}

StringVector DataFrame::getTypeNames() const {
  StringVector names;
  for (const auto& column : columns_) names.push_back(column.getTypeName());
  return names;
}

// The column position is checked first, then the row by the column's own operator[].
DataFrameElement DataFrame::operator()(std::size_t row, std::size_t col) const {
  return (*this)(Util::all, col)[row];
}

DataFrameElement DataFrame::namedElement(std::size_t row, std::size_t col) const {
  // This read comes first because it checks row and col; the two name lookups below index without
  // a check.
  const DataFrameElement element = (*this)(row, col);
  return element.withNames(getRowNames().items()[row], colNames_.items()[col]);
}

// The reference points into columns_ and does not survive an insert, clear or other change to the
// list of columns. The overload by position is alike; column() returns an independent copy.
const DataFrameColumn& DataFrame::operator()(Util::All, const WString& name) const {
  return columns_[positionOf(name)];
}

const DataFrameColumn& DataFrame::operator()(Util::All, std::size_t position) const {
  if (position >= columns_.size()) throwIndexOutOfRange(position, columns_.size());
  return columns_[position];
}

DataFrameColumn DataFrame::column(std::size_t position) const {
  DataFrameColumn copy = (*this)(Util::all, position);
  copy.placeAt(static_cast<int>(position), rowNames_);
  return copy;
}

DataFrameRow DataFrame::row(std::size_t position) const {
  if (position >= getNumRows()) throwIndexOutOfRange(position, getNumRows());
  return DataFrameRow(*this, position);
}

// The heading starts with a tab so that names stand over their cells, the row name taking the
// first place in the lines below. A frame without columns gives a single line break.
WString DataFrame::toString() const {
  WString text;
  for (const WString& name : colNames_) text += L"\t" + name;
  text += L"\n";
  for (std::size_t row = 0; row < getNumRows(); ++row) {
    text += rowNames_.name(row);
    for (const auto& column : columns_) text += L"\t" + column[row].toString();
    text += L"\n";
  }
  return text;
}

// Positions are marked in a flag list, so repeats and order in excluded do not matter: count 4
// without 2, 0, 2 gives 1, 3. Each excluded position must be below count, as it is used as an
// index unchecked.
std::vector<std::size_t> DataFrame::allBut(std::size_t count,
                                           const std::vector<std::size_t>& excluded) {
  std::vector<bool> dropped(count, false);
  for (std::size_t position : excluded) dropped[position] = true;
  std::vector<std::size_t> kept;
  for (std::size_t position = 0; position < count; ++position)
    if (!dropped[position]) kept.push_back(position);
  return kept;
}

std::vector<std::size_t> DataFrame::rowPositions(const Util::All&) const {
  return allBut(getNumRows(), {});
}
// Excluded names and positions are resolved separately and joined; a row given both ways is simply
// dropped once by allBut.
std::vector<std::size_t> DataFrame::rowPositions(const Util::Except& excluded) const {
  std::vector<std::size_t> dropped = rowPositions(excluded.extractExceptNames());
  const std::vector<std::size_t> byPosition = rowPositions(excluded.extractExceptIndexes());
  dropped.insert(dropped.end(), byPosition.begin(), byPosition.end());
  return allBut(getNumRows(), dropped);
}
// Order and repeats are kept, so a selection can reorder rows or take one twice.
std::vector<std::size_t> DataFrame::rowPositions(const IntVector& positions) const {
  std::vector<std::size_t> rows;
  for (std::int32_t position : positions) rows.push_back(checkedPosition(position, getNumRows()));
  return rows;
}
std::vector<std::size_t> DataFrame::rowPositions(const StringVector& names) const {
  std::vector<std::size_t> rows;
  for (const WString& name : names) rows.push_back(getRowIndex(name));
  return rows;
}

std::vector<std::size_t> DataFrame::colPositions(const Util::All&) const {
  return allBut(getNumCols(), {});
}
// An excluded name that no column has throws from positionOf rather than being passed over.
std::vector<std::size_t> DataFrame::colPositions(const Util::Except& excluded) const {
  std::vector<std::size_t> dropped = colPositions(excluded.extractExceptNames());
  const std::vector<std::size_t> byPosition = colPositions(excluded.extractExceptIndexes());
  dropped.insert(dropped.end(), byPosition.begin(), byPosition.end());
  return allBut(getNumCols(), dropped);
}
std::vector<std::size_t> DataFrame::colPositions(const IntVector& positions) const {
  std::vector<std::size_t> cols;
  for (std::int32_t position : positions) cols.push_back(checkedPosition(position, getNumCols()));
  return cols;
}
std::vector<std::size_t> DataFrame::colPositions(const StringVector& names) const {
  std::vector<std::size_t> cols;
  for (const WString& name : names) cols.push_back(positionOf(name));
  return cols;
}

// Searches from the left, so among columns of the same name the first one is found.
std::size_t DataFrame::positionOf(const WString& name) const {
  auto found = std::find(colNames_.begin(), colNames_.end(), name);
  if (found == colNames_.end())
    throw Exception(
        "Column " + quoted(name) + " does not exist in frame " + quoted(getName()) + ".",
        InvalidData);
  return static_cast<std::size_t>(found - colNames_.begin());
}

// Takes positions already checked by rowPositions and colPositions and indexes columns_ with them
// directly.
DataFrame DataFrame::withCells(const std::vector<std::size_t>& rows,
                               const std::vector<std::size_t>& cols) const {
  // A selection of every row in order shares its columns' values.
  const bool allRows = rows.size() == getNumRows() && std::is_sorted(rows.begin(), rows.end()) &&
                       std::adjacent_find(rows.begin(), rows.end()) == rows.end();
  DataFrame selected;
  selected.setName(getName());
  for (std::size_t col : cols)
    selected.columns_.push_back(allRows ? columns_[col] : columns_[col].withRows(rows));
  selected.refreshColNames();
  // Row names are left out when no column is selected, since such a frame has no rows.
  if (!selected.columns_.empty()) selected.rowNames_ = allRows ? rowNames_ : rowNames_.subset(rows);
  // Index columns are translated to their place in the selection: with cols 3, 1 the index column
  // 3 becomes 0. Those not selected drop out, and a column selected twice is indexed at its first
  // place.
  for (std::size_t index : indexedCols_) {
    auto kept = std::find(cols.begin(), cols.end(), index);
    if (kept != cols.end())
      selected.indexedCols_.push_back(static_cast<std::size_t>(kept - cols.begin()));
  }
  return selected;
}

}  // namespace Vexaro
