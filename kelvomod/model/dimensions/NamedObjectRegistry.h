#pragma once
// The mechanism of the registries of named objects: an owned list in
// creation order (an object's position never changes) and a map from a key
// text to the position. Entries are never removed; the registry deletes
// them all when it is destroyed. The registries built on it decide how a
// name becomes a key and what registering a present name does.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

template <class T>
class NamedObjectRegistry {
 public:
  // The object registered under the key; null when none.
  T* findKey(const std::wstring& key) const {
    const auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : entries_[it->second].get();
  }
  // Appends the object, under the key unless the key is null; the object.
  T* add(std::unique_ptr<T> object, const std::wstring* key) {
    if (key) keys_.emplace(*key, entries_.size());
    entries_.push_back(std::move(object));
    return entries_.back().get();
  }
  const std::vector<std::unique_ptr<T>>& entries() const { return entries_; }

 private:
  std::vector<std::unique_ptr<T>> entries_;
  std::unordered_map<std::wstring, std::size_t> keys_;
};

}  // namespace kelvo
