/*
 * Holds one column's cells as a shared block of integers, numbers or UTF-8 texts, with separate
 * flags for empty cells. The block is never written in place: setting values or picking rows puts
 * a new pointer into values_, so copies of a column can share a block without seeing each other's
 * changes. Single cells are read through operator[], which the numeric conversions also use unless
 * the stored type already fits.
 */
#include "platform/pellum/DataFrameColumn.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/NamedList.h"
#include "platform/pellum/Utf8.h"

#include <utility>

namespace Vexaro {

// The static lives until the program ends, so the returned reference stays valid.
const DataFrameColumn::Storage& DataFrameColumn::noValues() {
  static const Storage none;
  return none;
}

std::size_t DataFrameColumn::size() const {
  return std::visit([](const auto& values) { return values.size(); }, values());
}

// No flags at all means that no cell is empty; otherwise there must be one flag per row.
void DataFrameColumn::checkMask() const {
  if (!emptyMask_.empty() && emptyMask_.size() != size())
    throw Exception(
        "The empty-element flags of column " + quoted(getName()) + " do not match its length.",
        InvalidData);
}

DataFrameElement DataFrameColumn::operator[](std::size_t row) const {
  if (row >= size()) throwIndexOutOfRange(row, size());
  // The flag is tested before the value, so whatever is stored beneath an empty cell is not shown.
  if (!emptyMask_.empty() && emptyMask_[row]) return DataFrameElement::emptyElement();
  if (auto* integers = std::get_if<IntVector>(&values()))
    return DataFrameElement::integer(integers->items()[row]);
  if (auto* numbers = std::get_if<Vector>(&values()))
    return DataFrameElement::number(numbers->items()[row]);
  return DataFrameElement::text(std::get<Utf8TextList>(values())[row]);
}

WString DataFrameColumn::getRowName(std::size_t row) const {
  if (row >= size()) throwIndexOutOfRange(row, size());
  return rowNames_.name(row);
}

// The type of the values may change but not their number, which keeps the columns of a frame
// equally long. The old flags are dropped because they described the old values.
void DataFrameColumn::replaceValues(std::shared_ptr<const Storage> values) {
  const std::size_t count = std::visit([](const auto& given) { return given.size(); }, *values);
  if (count != size())
    throw Exception("A column of " + std::to_string(size()) + " elements cannot take " +
                        std::to_string(count) + " values.",
                    InvalidData);
  values_ = std::move(values);
  emptyMask_.clear();
}

void DataFrameColumn::set(const IntVector& values) {
  replaceValues(std::make_shared<const Storage>(values));
}
void DataFrameColumn::set(const Vector& values) {
  replaceValues(std::make_shared<const Storage>(values));
}
void DataFrameColumn::set(const StringVector& values) {
  replaceValues(std::make_shared<const Storage>(Utf8TextList(values)));
}

void DataFrameColumn::set(const DataFrameColumn& other) {
  // Without this test replaceValues would clear the flags of this column and the line after it
  // would copy the cleared list back.
  if (&other == this) return;
  // Shares the other column's block. A column without one passes a fresh empty block, as
  // replaceValues reads through the pointer.
  replaceValues(other.values_ ? other.values_ : std::make_shared<const Storage>());
  emptyMask_ = other.emptyMask_;
}

// Exchanges the base part and every field one by one; a field added to the class must be added
// here too.
void DataFrameColumn::swap(DataFrameColumn& other) noexcept {
  using std::swap;
  swap(static_cast<Identifiable&>(*this), static_cast<Identifiable&>(other));
  swap(values_, other.values_);
  swap(emptyMask_, other.emptyMask_);
  swap(colIndex_, other.colIndex_);
  swap(rowNames_, other.rowNames_);
}

IntVector DataFrameColumn::toIntVector() const {
  // Stored integers are copied whole only when no cell is empty; otherwise each cell goes through
  // its element, which decides what an empty one yields.
  if (const IntVector* stored = integers(); stored && !hasEmpty()) return *stored;
  IntVector values;
  values.reserve(size());
  for (std::size_t row = 0; row < size(); ++row) values.push_back((*this)[row].toInt());
  return values;
}

Vector DataFrameColumn::toDoubleVector() const {
  if (const Vector* stored = numbers(); stored && !hasEmpty()) return *stored;
  Vector values;
  values.reserve(size());
  for (std::size_t row = 0; row < size(); ++row) values.push_back((*this)[row].toDouble());
  return values;
}

StringVector DataFrameColumn::toStringVector() const { return Convert::toStringVector(*this); }

DataFrame DataFrameColumn::toDataFrame() const {
  DataFrame frame(*this);
  // The frame's constructor discards the column's row names, so they are put back here.
  if (rowNames_.named()) frame.setRowNames(getRowNames());
  return frame;
}

WString DataFrameColumn::toString() const { return listText(getName(), toStringVector().items()); }

// Builds a new block of the same type in the order of rows, repeats included, leaving the shared
// one untouched. The rows must be below size(); they are not checked here.
DataFrameColumn DataFrameColumn::withRows(const std::vector<std::size_t>& rows) const {
  DataFrameColumn selected = *this;
  selected.values_ = std::make_shared<const Storage>(std::visit(
      [&](const auto& values) -> Storage {
        using Values = std::decay_t<decltype(values)>;
        Values picked;
        if constexpr (std::is_same_v<Values, Utf8TextList>) {
          for (std::size_t row : rows) picked.push_back(values[row]);
        } else {
          picked.reserve(rows.size());
          for (std::size_t row : rows) picked.push_back(values.items()[row]);
        }
        return picked;
      },
      values()));
  selected.emptyMask_.clear();
  // Flags follow their cells: flags 0, 1, 0 with rows 1, 1, 2 give 1, 1, 0.
  if (hasEmpty())
    for (std::size_t row : rows) selected.emptyMask_.push_back(emptyMask_[row]);
  // The old names belong to the old row order; withCells gives the new frame its own subset.
  selected.rowNames_.clear();
  return selected;
}

void DataFrameColumn::placeAt(int position, const RowNames& rowNames) {
  colIndex_ = position;
  rowNames_ = rowNames;
}

}  // namespace Vexaro
