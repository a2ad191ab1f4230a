#pragma once
// The 1-based index arrays of the model's entry lists: slot 0 empty, then
// the list's entries in order, as they were when the index was built. An
// empty list gets an empty index (which answers no entry), so that a context
// without a model allocates none.

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

template <class T>
std::vector<T*> buildEntryIndex(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<T*> index;
  if (list.empty()) return index;
  index.reserve(list.size() + 1);
  index.push_back(nullptr);
  for (const auto& entry : list) index.push_back(entry.get());
  return index;
}

// Entry i of the index; null outside 1..count and when no index was built.
template <class T>
T* entryAtIndex(const std::vector<T*>& index, std::int32_t i, std::int32_t count) {
  if (i < 1 || i > count || static_cast<std::size_t>(i) >= index.size()) return nullptr;
  return index[static_cast<std::size_t>(i)];
}

}  // namespace kelvo
