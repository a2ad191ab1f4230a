#pragma once
// A table of values by name that iterates in insertion order: a value put
// again under a name already present keeps that name's first position.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vexaro::Kelvo {

template <class Value>
class NamedTable {
 public:
  using Entry = std::pair<std::wstring, Value>;

  // Inserts, or replaces the value of an existing name.
  void put(const std::wstring& name, Value value) {
    if (Value* existing = find(name)) {
      *existing = std::move(value);
      return;
    }
    insertNew(name, std::move(value));
  }
  // Inserts only when the name is absent; true when it was.
  bool insert(const std::wstring& name, Value value) {
    if (find(name)) return false;
    insertNew(name, std::move(value));
    return true;
  }
  Value* find(const std::wstring& name) {
    const auto found = positions_.find(name);
    return found == positions_.end() ? nullptr : &entries_[found->second].second;
  }
  const Value* find(const std::wstring& name) const {
    const auto found = positions_.find(name);
    return found == positions_.end() ? nullptr : &entries_[found->second].second;
  }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    positions_.clear();
  }
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  void insertNew(const std::wstring& name, Value value) {
    positions_.emplace(name, entries_.size());
    entries_.emplace_back(name, std::move(value));
  }

  std::vector<Entry> entries_;
  std::unordered_map<std::wstring, std::size_t> positions_;
};

}  // namespace Vexaro::Kelvo
