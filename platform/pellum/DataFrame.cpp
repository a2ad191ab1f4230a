#include "platform/pellum/DataFrame.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>

namespace Vexaro {
namespace {

void requireCount(std::size_t given, std::size_t wanted, const char* what) {
  if (given != wanted)
    throw NumColumnsMismatch(std::to_string(given) + " " + what + " names given for " + std::to_string(wanted) + ".");
}

}  // namespace

DataFrame::DataFrame(const DataFrameColumn& column) { columns_.push_back(column); }

void DataFrame::append(const IntVector& values) { append(DataFrameColumn(L"", values)); }
void DataFrame::append(const Vector& values) { append(DataFrameColumn(L"", values)); }
void DataFrame::append(const StringVector& values) { append(DataFrameColumn(L"", values)); }

void DataFrame::append(DataFrameColumn column) {
  if (!columns_.empty() && column.size() != getNumRows())
    throw Exception("A column of " + std::to_string(column.size()) + " elements does not fit frame " +
                        quoted(getName()) + " of " + std::to_string(getNumRows()) + " rows.",
                    InvalidData);
  if (column.getName().empty()) column.setName(L"Col" + Convert::toString(static_cast<int>(columns_.size() + 1)));
  columns_.push_back(std::move(column));
}

void DataFrame::setColNames(const StringVector& names) {
  requireCount(names.size(), columns_.size(), "column");
  for (std::size_t c = 0; c < columns_.size(); ++c) columns_[c].setName(names.items()[c]);
}

void DataFrame::setRowNames(const StringVector& names) {
  requireCount(names.size(), getNumRows(), "row");
  rowNames_ = names;
}

void DataFrame::setIndexedColNames(const StringVector& names) {
  if (names.size() > columns_.size()) requireCount(names.size(), columns_.size(), "index column");
  std::vector<std::size_t> positions;
  for (const WString& name : names) positions.push_back(positionOf(name));
  indexedCols_ = std::move(positions);
}

StringVector DataFrame::getColNames() const {
  StringVector names;
  for (const auto& column : columns_) names.push_back(column.getName());
  return names;
}

const WString& DataFrame::getColName(std::size_t col) const {
  if (col >= columns_.size()) throwIndexOutOfRange(col, columns_.size());
  return columns_[col].getName();
}

StringVector DataFrame::getRowNames() const {
  StringVector names;
  for (std::size_t r = 0; r < getNumRows(); ++r) names.push_back(getRowName(r));
  return names;
}

WString DataFrame::getRowName(std::size_t row) const {
  if (row >= getNumRows()) throwIndexOutOfRange(row, getNumRows());
  return rowNames_.empty() ? Convert::toString(static_cast<int>(row + 1)) : rowNames_.items()[row];
}

StringVector DataFrame::getIndexedColNames() const {
  StringVector names;
  for (std::size_t position : indexedCols_) names.push_back(columns_[position].getName());
  return names;
}

std::size_t DataFrame::getNumRows() const { return columns_.empty() ? 0 : columns_.front().size(); }

void DataFrame::clear() {
  columns_.clear();
  rowNames_.clear();
  indexedCols_.clear();
}

bool DataFrame::isColumn(const WString& name) const {
  return std::any_of(columns_.begin(), columns_.end(), [&](const auto& column) { return column.getName() == name; });
}

int DataFrame::getTypeCode(std::size_t col) const { return (*this)(Util::all, col).getTypeCode(); }

const WString& DataFrame::getTypeName(std::size_t col) const { return (*this)(Util::all, col).getTypeName(); }

DataFrameElement DataFrame::operator()(std::size_t row, std::size_t col) const { return (*this)(Util::all, col)[row]; }

DataFrame DataFrame::operator()(Util::All, const StringVector& names) const {
  std::vector<std::size_t> positions;
  for (const WString& name : names) positions.push_back(positionOf(name));
  return withColumns(positions);
}

DataFrame DataFrame::operator()(Util::All, const Util::Except& excluded) const {
  std::vector<bool> dropped(columns_.size(), false);
  for (const WString& name : excluded.names) dropped[positionOf(name)] = true;
  std::vector<std::size_t> positions;
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (!dropped[c]) positions.push_back(c);
  return withColumns(positions);
}

const DataFrameColumn& DataFrame::operator()(Util::All, const WString& name) const {
  return columns_[positionOf(name)];
}

const DataFrameColumn& DataFrame::operator()(Util::All, std::size_t position) const {
  if (position >= columns_.size()) throwIndexOutOfRange(position, columns_.size());
  return columns_[position];
}

std::size_t DataFrame::positionOf(const WString& name) const {
  auto found = std::find_if(columns_.begin(), columns_.end(), [&](const auto& column) { return column.getName() == name; });
  if (found == columns_.end())
    throw Exception("Column " + quoted(name) + " does not exist in frame " + quoted(getName()) + ".", InvalidData);
  return static_cast<std::size_t>(found - columns_.begin());
}

DataFrame DataFrame::withColumns(const std::vector<std::size_t>& positions) const {
  DataFrame selected;
  selected.setName(getName());
  for (std::size_t position : positions) selected.columns_.push_back(columns_[position]);
  if (!selected.columns_.empty()) selected.rowNames_ = rowNames_;
  for (std::size_t index : indexedCols_) {
    auto kept = std::find(positions.begin(), positions.end(), index);
    if (kept != positions.end()) selected.indexedCols_.push_back(static_cast<std::size_t>(kept - positions.begin()));
  }
  return selected;
}

}  // namespace Vexaro
