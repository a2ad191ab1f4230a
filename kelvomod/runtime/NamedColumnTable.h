#pragma once
// Values by row and column name, which the data functions look up. Nothing
// in the system fills it, so every lookup of a run misses; the lookup keeps
// the rules of a filled table.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class NamedColumnTable {
 public:
  // The value at the 1-based row of the last column named exactly name.
  // With onlyRow > 0 only that row is looked up, and a row beyond the table
  // reads row 1. False, with out null, for every miss.
  bool lookup(std::int32_t row, std::int32_t onlyRow, const std::wstring& name, Value*& out) const;
  // Empties the column names and the rows with their values.
  void clear();

  std::int32_t rowCount = 0;
  std::vector<std::wstring> columnNames;
  std::vector<std::vector<std::unique_ptr<Value>>> rows;  // one value per column
};

}  // namespace kelvo
