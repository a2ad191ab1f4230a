/*
 * Looks up the name of a column type; the code is cast unchecked, so typeNameOf also meets unknown
 * ones.
 */
#include "platform/pellum/ColumnType.h"

#include "platform/pellum/TypeTrait.h"

namespace Vexaro {

const char16_t* ColumnType::getTypeName(int code) {
  return typeNameOf(static_cast<TypeCode>(code)).utf16();
}

}  // namespace Vexaro
