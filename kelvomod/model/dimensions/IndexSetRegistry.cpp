/*
 * Maps names to index sets through a lower-cased key, so lookups ignore the case of A-Z while each
 * set keeps the name as it was first given.
 */
#include "kelvomod/model/dimensions/IndexSetRegistry.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace kelvo {

IndexSet* IndexSetRegistry::findOrCreate(const std::wstring& name, std::uint8_t keepBound,
                                         std::uint8_t option, std::uint8_t sort, bool* existed) {
  const std::wstring key = lowerAscii(name);
  IndexSet* set = registry_.findKey(key);
  if (existed) *existed = set != nullptr;
  // The options passed in are ignored here; the set keeps those it was made with.
  if (set) return set;
  return registry_.add(std::make_unique<IndexSet>(name, keepBound, option, sort), &key);
}

IndexSet* IndexSetRegistry::find(const wchar_t* name) const {
  return name ? registry_.findKey(lowerAscii(name)) : nullptr;
}

void IndexSetRegistry::releaseThreadState() {
  for (const auto& set : registry_.entries()) set->releaseThreadState();
}

}  // namespace kelvo
