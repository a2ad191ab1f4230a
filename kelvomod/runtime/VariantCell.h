#pragma once
// A cell of inline data in the form the host exchange takes: a type, a
// number and a text that points into the Value the cell was made from.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Value;

struct VariantCell {
  // A host workbook also hands over missing arguments and errors (the
  // number then holds the worksheet error number).
  enum class Type : std::uint8_t {
    empty = 0,
    missing = 1,
    boolean = 2,
    integer = 3,
    number = 4,
    error = 5,
    text = 6
  };

  Type type = Type::empty;
  double number = 0;                    // a boolean is 0 or 1, an integer its double
  const std::wstring* text = nullptr;   // not owned: the source Value's text
};

// The cell of a scalar Value: a text points to v's text, a boolean is 0 or
// 1, an integer is truncated to 32 bits (0 when it does not fit), a number
// is kept; every other kind gives an empty cell.
VariantCell variantCellOf(const Value& v);

// Rows of cells.
using CellTable = std::vector<std::vector<VariantCell>>;

}  // namespace kelvo
