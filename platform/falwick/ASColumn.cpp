#include "platform/falwick/ASColumn.h"

#include <stdexcept>

namespace Falwick {

const Value& ASColumn::GetValue(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= values_.size())
    throw std::out_of_range("Row index was out of range.");
  return values_[static_cast<std::size_t>(row)];
}

}  // namespace Falwick
