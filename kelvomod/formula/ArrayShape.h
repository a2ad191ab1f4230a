#pragma once
// The shape of the result when arrays meet in a binary operator or in a
// call lifted over its array arguments. Shapes combine from left to right:
// the accumulated shape L meets the next operand R. The rule is not
// symmetric: a 1x1 array on the left takes the other operand's shape, while
// a 1x1 array on the right reduces a multi-cell left operand to 1x1.

#include <cstdint>
#include <optional>

namespace kelvo {

class Value;

struct ArrayShape {
  std::int32_t rows = 1;
  std::int32_t columns = 1;

  // The shape of an array Value; none for any other Value.
  static std::optional<ArrayShape> of(const Value& v);

  bool operator==(const ArrayShape&) const = default;
};

// L combined with R; either may be none (an operand that is no array).
//  - L 1x1 or none: R's shape (1x1 when R is none).
//  - R none: L's shape.
//  - L two-dimensional: R two-dimensional gives min rows x min columns; R a
//    single column gives min rows x L's columns (1x1 when R is 1x1); R a
//    single row gives L's rows x min columns.
//  - L a single column: R two-dimensional gives min rows x R's columns; R a
//    single column (1x1 too) gives min rows x 1; R a single row gives L's
//    rows x R's columns.
//  - L a single row: R two-dimensional gives R's rows x min columns; R one
//    row (1x1 too) gives 1 x min columns; R a single column gives R's rows
//    x L's columns.
ArrayShape combineShapes(std::optional<ArrayShape> left, std::optional<ArrayShape> right);

// The element (row, column) of the result taken from an operand: itself
// when it is no array, else its element at row (0 when it has one row) and
// column (0 when it has one column), kept inside the array.
Value& elementFor(Value& operand, std::int32_t row, std::int32_t column);

}  // namespace kelvo
