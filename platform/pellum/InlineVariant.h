#pragma once
// Inline data as a model gives it: rows of typed cells, to a frame.

#include "platform/pellum/DataFrame.h"

#include <cstdint>
#include <vector>

namespace Vexaro {

// One inline value. The text is not owned and must outlive the conversion.
struct InlineCell {
  enum Type : std::uint8_t {
    Empty = 0,
    Missing = 1,
    Boolean = 2,
    Integer = 3,
    Number = 4,
    Error = 5,
    Text = 6
  };
  std::uint8_t type = Empty;
  double number = 0;              // a boolean is 0 or 1, an integer is held as a double
  const wchar_t* text = nullptr;  // Text only; null reads as the empty text
};

using InlineRows = std::vector<std::vector<InlineCell>>;

namespace InlineVariant {

// One column per cell position, typed as CellColumn says: booleans and
// integers are integers (numbers beyond 32 bits are numbers), missing,
// error and empty cells are empty elements. Columns are named Col1, Col2, ...
// All rows must have the same length; no rows give an empty frame.
DataFrame toDataFrame(const InlineRows& rows);

}  // namespace InlineVariant
}  // namespace Vexaro
