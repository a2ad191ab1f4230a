/*
 * Creates table indexes and hands their ownership to a registry.
 */
#include "kelvomod/model/dimensions/TableIndexRegistry.h"

#include <memory>

namespace kelvo {

TableIndex* TableIndexRegistry::create(const wchar_t* name) {
  if (!name) return registry_.add(std::make_unique<TableIndex>(), nullptr);
  const std::wstring key(name);
  // The lookup comes first, so a taken name creates nothing.
  if (registry_.findKey(key)) return nullptr;
  return registry_.add(std::make_unique<TableIndex>(), &key);
}

}  // namespace kelvo
