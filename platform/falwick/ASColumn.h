#pragma once
// One result column of a query: its name, its type code and its values.

#include "platform/falwick/Value.h"

#include <string>
#include <vector>

namespace Falwick {

class ASColumn {
 public:
  ASColumn(std::wstring name, int dataType, std::vector<Value> values)
      : name_(std::move(name)), dataType_(dataType), values_(std::move(values)) {}

  const std::wstring& GetName() const { return name_; }
  int GetDataType() const { return dataType_; }
  // The value of one row; throws std::out_of_range for a row outside the
  // result.
  const Value& GetValue(int row) const;

 private:
  std::wstring name_;
  int dataType_;
  std::vector<Value> values_;
};

}  // namespace Falwick
