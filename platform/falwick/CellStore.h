#pragma once
// The cells of one result column, kept compact: numbers inline, texts as
// UTF-8 in one pool. A value is built when it is read, in the form the
// column's type asks for.

#include "platform/falwick/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Falwick {

class CellStore {
 public:
  void appendNull();
  void appendInteger(std::int64_t value);
  void appendReal(double value);
  // Throws std::runtime_error for bytes that are not UTF-8.
  void appendText(std::string_view utf8);

  std::size_t size() const { return cells_.size(); }
  // The type the values make: integers only, numbers only, or anything else
  // (also a column of nulls or of no rows).
  int dataType() const;
  // Row's value for a column of dataType: in a real column integers read as
  // doubles, in an other column numbers read as their text form; a null
  // reads as the empty value.
  Value value(std::size_t row, int dataType) const;

 private:
  enum class Kind : std::uint8_t { Null, Integer, Real, Text };
  struct Cell {
    Kind kind;
    union {
      std::int64_t integer;
      double real;
      struct {
        std::uint32_t offset;
        std::uint32_t length;
      } text;
    };
  };

  std::vector<Cell> cells_;
  std::string textPool_;
  std::size_t integers_ = 0, reals_ = 0, texts_ = 0;
};

}  // namespace Falwick
