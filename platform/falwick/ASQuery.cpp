/*
 * Looks up a result column, rejecting a negative index before the cast to unsigned.
 */
#include "platform/falwick/ASQuery.h"

#include <stdexcept>

namespace Falwick {

const ASColumn& ColumnList::operator[](int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Column index was out of range.");
  return columns_[static_cast<std::size_t>(index)];
}

}  // namespace Falwick
