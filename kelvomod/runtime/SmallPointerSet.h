#pragma once
// A set of pointers that keeps its first few members in place, without
// allocating, and moves to a hash set only when it grows beyond them. For
// sets that are usually tiny but are made often (one per formula compiler)
// and may, rarely, grow large.

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_set>

namespace kelvo {

template <class T, std::size_t InPlace = 16>
class SmallPointerSet {
 public:
  bool contains(const T* p) const {
    if (large_.empty())
      return std::find(small_.begin(), small_.begin() + count_, p) != small_.begin() + count_;
    return large_.contains(p);
  }
  void insert(const T* p) {
    if (contains(p)) return;
    if (large_.empty() && count_ < InPlace) {
      small_[count_++] = p;
      return;
    }
    if (large_.empty()) {
      large_.insert(small_.begin(), small_.begin() + count_);
      count_ = 0;
    }
    large_.insert(p);
  }
  void erase(const T* p) {
    if (!large_.empty()) {
      large_.erase(p);
      return;
    }
    const auto end = small_.begin() + count_;
    const auto found = std::find(small_.begin(), end, p);
    if (found == end) return;
    std::move(found + 1, end, found);
    --count_;
  }

 private:
  std::array<const T*, InPlace> small_{};
  std::size_t count_ = 0;  // members in small_ (while large_ is empty)
  std::unordered_set<const T*> large_;
};

}  // namespace kelvo
