/*
 * Works out the size of a lifted result and picks the operand element behind each of its cells.
 * ArrayShape::of reads a Value's size, combineShapes folds two sizes into one, and elementFor then
 * serves a result position. Since the fold is not symmetric, swapping the operands can change the
 * result's size.
 */
#include "kelvomod/formula/ArrayShape.h"

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>

namespace kelvo {

std::optional<ArrayShape> ArrayShape::of(const Value& v) {
  if (v.kind != kind::array || !v.array) return std::nullopt;
  return ArrayShape{v.array->rows, v.array->columns};
}

ArrayShape combineShapes(std::optional<ArrayShape> left, std::optional<ArrayShape> right) {
  const ArrayShape one;
  if (!left || *left == one) return right.value_or(one);
  if (!right) return *left;
  const ArrayShape l = *left;
  const ArrayShape r = *right;
  const std::int32_t minRows = std::min(l.rows, r.rows);
  const std::int32_t minColumns = std::min(l.columns, r.columns);
  const bool rightTwoDimensional = r.rows > 1 && r.columns > 1;
  if (l.rows > 1 && l.columns > 1) {
    if (rightTwoDimensional) return {minRows, minColumns};
    if (r.columns == 1) return r == one ? one : ArrayShape{minRows, l.columns};
    return {l.rows, minColumns};
  }
  if (l.columns == 1) {  // a single column
    if (rightTwoDimensional) return {minRows, r.columns};
    if (r.columns == 1) return {minRows, 1};
    // A 3x1 column against a 1x4 row spans 3x4, with neither size taken as a minimum.
    return {l.rows, r.columns};
  }
  // a single row
  if (rightTwoDimensional) return {r.rows, minColumns};
  if (r.rows == 1) return {1, minColumns};
  return {r.rows, l.columns};
}

Value& elementFor(Value& operand, std::int32_t row, std::int32_t column) {
  if (operand.kind != kind::array || !operand.array) return operand;
  ValueArray& a = *operand.array;
  // The shape rule never reaches past an operand; the bound holds anyway.
  const std::int32_t r = a.rows > 1 ? std::min(row, a.rows - 1) : 0;
  // A single column is repeated across the result, while column 5 of a three-column array is held
  // at index 2.
  const std::int32_t c = a.columns > 1 ? std::min(column, a.columns - 1) : 0;
  return a.at(r, c);
}

}  // namespace kelvo
