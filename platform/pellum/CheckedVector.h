#pragma once
// The common body of the library's lists: a std::vector whose indexing is
// bounds-checked and throws Vexaro::Exception instead of reading past the end.

#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "platform/pellum/Exception.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Vexaro {

[[noreturn]] void throwIndexOutOfRange(std::size_t index, std::size_t size);

template <typename T>
class CheckedVector {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  CheckedVector() = default;
  CheckedVector(std::initializer_list<T> items) : items_(items) {}
  explicit CheckedVector(std::vector<T> items) : items_(std::move(items)) {}
  CheckedVector(std::size_t count, const T& value) : items_(count, value) {}
  CheckedVector(const CheckedVector& other) { copyItems(other.items_); }
  CheckedVector& operator=(const CheckedVector& other) {
    if (this != &other) copyItems(other.items_);
    return *this;
  }
  CheckedVector(CheckedVector&&) noexcept = default;
  CheckedVector& operator=(CheckedVector&&) noexcept = default;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void reserve(std::size_t count) { items_.reserve(count); }
  void clear() { items_.clear(); }

  void push_back(const T& item) { items_.push_back(item); }
  void push_back(T&& item) { items_.push_back(std::move(item)); }
  // Inserts before position (position == size() appends).
  void insert(std::size_t position, const T& item) {
    if (position > items_.size()) throwIndexOutOfRange(position, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(position), item);
  }

  T& operator[](std::size_t index) {
    if (index >= items_.size()) throwIndexOutOfRange(index, items_.size());
    return items_[index];
  }
  const T& operator[](std::size_t index) const {
    if (index >= items_.size()) throwIndexOutOfRange(index, items_.size());
    return items_[index];
  }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  const std::vector<T>& items() const { return items_; }
  std::vector<T>& items() { return items_; }

  friend bool operator==(const CheckedVector& left, const CheckedVector& right) {
    return left.items_ == right.items_;
  }

 private:
  // The items become a copy of source. A copy of millions of items (a data
  // frame's column) takes new storage with the huge-page advice before it
  // is written, which saves a page fault per 4 KiB.
  void copyItems(const std::vector<T>& source) {
    if (items_.capacity() < source.size() &&
        source.size() * sizeof(T) >= kelvo::kHugePageAdviceBytes) {
      std::vector<T>().swap(items_);
      items_.reserve(source.size());
      kelvo::adviseHugePages(items_.data(), source.size() * sizeof(T));
    }
    items_.assign(source.begin(), source.end());
  }

  std::vector<T> items_;
};

}  // namespace Vexaro
