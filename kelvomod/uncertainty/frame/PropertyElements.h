#pragma once
// Reading the elements of a property argument: the one-row array (one
// column for a sample) whose first element is the property's code as an
// integer.

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>

namespace kelvo {

// The integer part of x (truncated toward zero) when it is finite and fits
// 32 bits.
bool integerPartOf(double x, std::int32_t& out);

// A property argument: an array whose first element is an integer kind.
// Its code and the number of its elements after the code (the columns of a
// row, the rows of a column).
struct PropertyView {
  // False when v is no array or its first element is not an integer.
  bool read(const Value& v);
  // Element i after the code (1-based); i must not pass `size`.
  const Value& element(std::int32_t i) const {
    return byColumn ? array->at(i, 0) : array->at(0, i);
  }
  // A number-like element (kind 4 or below).
  bool isScalar(std::int32_t i) const { return element(i).kind <= kind::number; }

  const ValueArray* array = nullptr;
  std::int32_t code = 0;
  std::int32_t size = 0;  // elements after the code
  bool byColumn = false;  // a one-column array (a sample)
};

}  // namespace kelvo
