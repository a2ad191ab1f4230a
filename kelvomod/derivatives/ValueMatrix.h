#pragma once
// Two operations over the cells of an array Value (a ValueArray, made with
// its rows and columns of empty Values): every cell set to one Value, and
// the cells read as numbers.

#include <cstdint>
#include <memory>

namespace kelvo {

class Value;
struct ValueArray;

class ValueMatrix {
 public:
  explicit ValueMatrix(ValueArray& cells) : cells_(cells) {}

  // Every cell, row by row, becomes a deep copy of value. False, and nothing
  // changed, when the matrix has no row or column in use, counts beyond its
  // capacities, or a table index attached.
  bool fill(const Value& value) const;

  // The cells row by row as numbers (empty, missing, boolean, integer and
  // number cells); count is their number. Null and count 0 for a matrix
  // without rows or columns in use, counts beyond its capacities, or any
  // cell of another kind.
  std::unique_ptr<double[]> toDoubles(std::int32_t& count) const;

 private:
  ValueArray& cells_;
};

}  // namespace kelvo
