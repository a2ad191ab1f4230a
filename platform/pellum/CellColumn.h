#pragma once
// A column collected cell by cell from values that carry their own type
// (JSON values, inline cells), and its typed form: texts when any cell is a
// text (numbers then as their texts), else numbers when any cell is a
// non-integer number, else integers; a column of empty cells only takes
// the type it is given.

#include "platform/pellum/DataFrameColumn.h"

#include <cstdint>
#include <vector>

namespace Vexaro {

class CellColumn {
 public:
  void addEmpty() { cells_.push_back({EmptyType, 0, {}}); }
  void addInteger(std::int32_t value) { cells_.push_back({IntegerType, double(value), {}}); }
  void addNumber(double value) { cells_.push_back({NumberType, value, {}}); }
  void addText(WString value) { cells_.push_back({TextType, 0, std::move(value)}); }

  DataFrameColumn toColumn(const WString& name, TypeCode whenAllEmpty = TextType) const;

 private:
  struct Cell {
    TypeCode type;
    double number;  // integers are held exactly
    WString text;
  };
  std::vector<Cell> cells_;
};

}  // namespace Vexaro
