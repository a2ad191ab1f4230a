/*
 * Builds a copula entry; a null name pointer leaves it unnamed.
 */
#include "kelvomod/model/variables/CopulaEntry.h"

namespace kelvo {

CopulaEntry::CopulaEntry(const std::wstring* copulaName, std::int32_t integerKey)
    : key(integerKey) {
  if (copulaName) name = *copulaName;
}

}  // namespace kelvo
