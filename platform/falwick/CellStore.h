#pragma once
// The cells of one result column, kept compact: eight bytes a cell, texts
// as UTF-8 in one pool, and a kind a cell only when the kinds differ. A
// value is built when it is read, in the form the column's type asks for.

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

  std::size_t size() const { return payloads_.size(); }
  // The type the values make: integers only, numbers only, or anything else
  // (also a column of nulls or of no rows).
  int dataType() const;
  // Row's value for a column of dataType: in a real column integers read as
  // doubles, in an other column numbers read as their text form; a null
  // reads as the empty value.
  Value value(std::size_t row, int dataType) const;

 private:
  enum class Kind : std::uint8_t { Null, Integer, Real, Text };
  // A text's place in the pool.
  struct TextPlace {
    std::uint32_t offset;
    std::uint32_t length;
  };

  void append(Kind kind, std::uint64_t payload);
  Kind kindOf(std::size_t row) const;

  // One payload per cell: the integer, the bits of the double, or the
  // TextPlace of a text (a null has 0).
  std::vector<std::uint64_t> payloads_;
  // The kind of each cell, kept only once the cells differ in kind; before
  // that every cell has firstKind_.
  std::vector<Kind> kinds_;
  Kind firstKind_ = Kind::Null;
  std::string textPool_;
  std::size_t integers_ = 0, reals_ = 0, texts_ = 0;
};

}  // namespace Falwick
