/*
 * Sets an array Value's cells to one Value or reads them out as doubles, after one shared check
 * that the counts in use fit the storage.
 */
#include "kelvomod/derivatives/ValueMatrix.h"

#include "kelvomod/runtime/ValueArray.h"

#include <new>

namespace kelvo {
namespace {

bool holdsCells(const ValueArray& a) {
  return a.rows > 0 && a.rowCapacity >= a.rows && a.columns > 0 && a.columnCapacity >= a.columns &&
         a.hasStorage();
}

}  // namespace

bool ValueMatrix::fill(const Value& value) const {
  if (!holdsCells(cells_) || cells_.tableCube) return false;
  for (std::int32_t r = 0; r < cells_.rows; ++r)
    for (std::int32_t c = 0; c < cells_.columns; ++c) cells_.at(r, c).assign(value);
  return true;
}

std::unique_ptr<double[]> ValueMatrix::toDoubles(std::int32_t& count) const {
  count = 0;
  if (!holdsCells(cells_)) return nullptr;
  const auto total =
      static_cast<std::size_t>(cells_.rows) * static_cast<std::size_t>(cells_.columns);
  std::unique_ptr<double[]> numbers(new (std::nothrow) double[total]);
  if (!numbers) return nullptr;
  std::int32_t n = 0;
  for (std::int32_t r = 0; r < cells_.rows; ++r) {
    for (std::int32_t c = 0; c < cells_.columns; ++c) {
      const Value& cell = cells_.at(r, c);
      // One cell of another kind discards the numbers gathered so far. The caller then sees count
      // 0, since count is set only after the last cell.
      if (!isScalarNumberKind(cell.kind)) return nullptr;
      // In a 2 by 3 array, cell (1, 0) lands at index 3.
      numbers[static_cast<std::size_t>(n++)] = cell.number;
    }
  }
  count = n;
  return numbers;
}

}  // namespace kelvo
