/*
 * Reads one cell of a column, checking the row because the store itself indexes unchecked.
 */
#include "platform/falwick/ASColumn.h"

#include <stdexcept>

namespace Falwick {

Value ASColumn::GetValue(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= cells_.size())
    throw std::out_of_range("Row index was out of range.");
  return cells_.value(static_cast<std::size_t>(row), dataType_);
}

}  // namespace Falwick
