/*
 * Builds a typed column from mixed cells in two passes: toColumn first finds the widest type and
 * marks the empty rows, then typed reads the cells again in that one type. An empty cell still
 * takes a row, so values and mask stay aligned.
 */
#include "platform/pellum/CellColumn.h"

#include "platform/pellum/Convert.h"

#include <algorithm>

namespace Vexaro {
namespace {

template <typename Values, typename Value>
DataFrameColumn typed(const WString& name, std::size_t size, bool anyEmpty,
                      const std::vector<bool>& emptyMask, Value valueAt) {
  Values values;
  values.reserve(size);
  for (std::size_t row = 0; row < size; ++row) values.push_back(valueAt(row));
  // Without empty cells the column gets no mask at all, rather than one that is false throughout.
  return DataFrameColumn(name, std::move(values), anyEmpty ? emptyMask : std::vector<bool>{});
}

}  // namespace

DataFrameColumn CellColumn::toColumn(const WString& name, TypeCode whenAllEmpty) const {
  TypeCode widest = EmptyType;
  std::vector<bool> emptyMask(cells_.size(), false);
  for (std::size_t row = 0; row < cells_.size(); ++row) {
    // Relies on the order of TypeCode, empty < integer < number < text: the cells 1, 2.5 and "a"
    // together give texts.
    widest = std::max(widest, cells_[row].type);
    emptyMask[row] = cells_[row].type == EmptyType;
  }
  const bool anyEmpty = std::find(emptyMask.begin(), emptyMask.end(), true) != emptyMask.end();
  if (widest == EmptyType) widest = whenAllEmpty;
  const std::size_t size = cells_.size();
  switch (widest) {
    case IntegerType:
      return typed<IntVector>(name, size, anyEmpty, emptyMask, [&](std::size_t row) {
        return static_cast<std::int32_t>(cells_[row].number);
      });
    case NumberType:
      // An empty row puts its stored 0 here; only the mask tells it from a real 0.
      return typed<Vector>(name, size, anyEmpty, emptyMask,
                           [&](std::size_t row) { return cells_[row].number; });
    default:
      return typed<StringVector>(name, size, anyEmpty, emptyMask, [&](std::size_t row) -> WString {
        const Cell& cell = cells_[row];
        switch (cell.type) {
          // The cast picks the integer's text: 100000 stays "100000", where the shortest text of
          // the double is "1e+05".
          case IntegerType: return Convert::toString(static_cast<std::int32_t>(cell.number));
          case NumberType: return Convert::toString(cell.number);
          default: return cell.text;
        }
      });
  }
}

}  // namespace Vexaro
