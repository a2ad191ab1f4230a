#pragma once
// One result column of a query: its name, its type code and its values.

#include "platform/falwick/CellStore.h"

#include <string>

namespace Falwick {

class ASColumn {
 public:
  // The type comes from the values (CellStore::dataType).
  ASColumn(std::wstring name, CellStore cells)
      : name_(std::move(name)), dataType_(cells.dataType()), cells_(std::move(cells)) {}

  const std::wstring& GetName() const { return name_; }
  int GetDataType() const { return dataType_; }
  // The value of one row: a 64-bit integer in an integer column, a double
  // in a real column, a text in any other, empty for a null. Throws
  // std::out_of_range for a row outside the result.
  Value GetValue(int row) const;

 private:
  std::wstring name_;
  int dataType_;
  CellStore cells_;
};

}  // namespace Falwick
