#pragma once
// Named records in insertion order with a map from name to position. The
// model reader keeps the model's input sources and parameters in one; the
// context keeps its named dimension and table-cube records in others.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

template <class Entry>
class NamedObjectRegistry {
 public:
  // A new entry for name (constructed from it), or null when the name is
  // already registered (the reader reports error 193 then).
  Entry* add(const std::wstring& name) {
    if (positions.contains(name)) return nullptr;
    entries.push_back(std::make_unique<Entry>(name));
    positions.emplace(name, entries.size() - 1);
    return entries.back().get();
  }

  std::vector<std::unique_ptr<Entry>> entries;
  std::unordered_map<std::wstring, std::size_t> positions;
};

}  // namespace kelvo
