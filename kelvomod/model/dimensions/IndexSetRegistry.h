#pragma once
// The context's index sets, registered under their names lower-cased (A-Z);
// registering a present name gives the existing set.

#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/NamedObjectRegistry.h"

#include <cstdint>
#include <string>

namespace kelvo {

class IndexSetRegistry {
 public:
  // The set of the lower-cased name, made from the name and the three
  // options when there is none; existed (when given) tells which.
  IndexSet* findOrCreate(const std::wstring& name, std::uint8_t keepBound, std::uint8_t option,
                         std::uint8_t sort, bool* existed = nullptr);
  // Null for a null name or none.
  IndexSet* find(const wchar_t* name) const;
  void releaseThreadState();
  const std::vector<std::unique_ptr<IndexSet>>& sets() const { return registry_.entries(); }

 private:
  NamedObjectRegistry<IndexSet> registry_;
};

}  // namespace kelvo
