#pragma once
// The cells of a table update: rows by columns, stored row by row.

#include "platform/falwick/Value.h"

#include <vector>

namespace Falwick {

struct ObjectMatrix {
  int rows = 0;
  int columns = 0;
  std::vector<Value> cells;  // rows * columns values, row-major

  const Value& at(int row, int column) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                 static_cast<std::size_t>(column)];
  }
};

}  // namespace Falwick
