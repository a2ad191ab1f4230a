#pragma once
// A set of names that keeps the order in which they were first inserted.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace DAG::Kelvo {

class NameSet {
 public:
  NameSet() = default;
  NameSet(std::initializer_list<std::wstring> names) {
    for (const auto& name : names) insert(name);
  }

  // False when the name was held already.
  bool insert(const std::wstring& name) {
    if (contains(name)) return false;
    names_.push_back(name);
    return true;
  }
  bool contains(const std::wstring& name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }
  void erase(std::vector<std::wstring>::const_iterator position) { names_.erase(position); }

  std::size_t size() const { return names_.size(); }
  bool empty() const { return names_.empty(); }
  std::vector<std::wstring>::const_iterator begin() const { return names_.begin(); }
  std::vector<std::wstring>::const_iterator end() const { return names_.end(); }
  bool operator==(const NameSet& other) const = default;

 private:
  std::vector<std::wstring> names_;
};

}  // namespace DAG::Kelvo
