#pragma once
// The map of a sparse derivative payload: key (a variable index or a
// Hessian key) to entry, held flat in one block of slots found by open
// addressing, so that a map of many entries is one allocation and its copy
// one more. A map of a single entry (a seeded variable) keeps it in the
// object itself and allocates nothing. Keys are never the smallest value of
// their type, which marks a free slot. Adding an entry may move the others:
// iterators and references are valid until the next insertion.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace kelvo {

template <class Key, class Entry>
class SparseEntryMap {
 public:
  using key_type = Key;
  using mapped_type = Entry;
  struct value_type {
    Key first;
    Entry second;
  };

  template <class Slot>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Slot;
    using difference_type = std::ptrdiff_t;
    using pointer = Slot*;
    using reference = Slot&;

    Iterator() = default;
    Iterator(Slot* at, Slot* end) : at_(at), end_(end) { skipFree(); }
    Slot& operator*() const { return *at_; }
    Slot* operator->() const { return at_; }
    Iterator& operator++() {
      ++at_;
      skipFree();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void skipFree() {
      while (at_ != end_ && at_->first == kFree) ++at_;
    }
    Slot* at_ = nullptr;
    Slot* end_ = nullptr;
  };
  using iterator = Iterator<value_type>;
  using const_iterator = Iterator<const value_type>;

  SparseEntryMap() = default;
  SparseEntryMap(const SparseEntryMap& other) { *this = other; }
  SparseEntryMap(SparseEntryMap&& other) noexcept { *this = std::move(other); }
  SparseEntryMap& operator=(const SparseEntryMap& other) {
    if (this == &other) return *this;
    single_ = other.single_;
    size_ = other.size_;
    bits_ = other.bits_;
    slots_.reset();
    if (other.slots_) {
      slots_ = std::make_unique_for_overwrite<value_type[]>(other.slotCount());
      std::copy_n(other.slots_.get(), other.slotCount(), slots_.get());
    }
    return *this;
  }
  SparseEntryMap& operator=(SparseEntryMap&& other) noexcept {
    if (this == &other) return *this;
    slots_ = std::move(other.slots_);
    single_ = other.single_;
    size_ = other.size_;
    bits_ = other.bits_;
    other.clear();
    return *this;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator begin() { return {table(), table() + slotCount()}; }
  iterator end() { return {table() + slotCount(), table() + slotCount()}; }
  const_iterator begin() const { return {table(), table() + slotCount()}; }
  const_iterator end() const { return {table() + slotCount(), table() + slotCount()}; }

  iterator find(Key k) { return {slotOf(k), table() + slotCount()}; }
  const_iterator find(Key k) const {
    return {const_cast<SparseEntryMap*>(this)->slotOf(k), table() + slotCount()};
  }
  std::size_t count(Key k) const { return find(k) == end() ? 0 : 1; }
  bool contains(Key k) const { return count(k) != 0; }

  // The entry of k, added as e when k has none: the iterator to it and
  // whether it was added.
  std::pair<iterator, bool> try_emplace(Key k, const Entry& e) {
    value_type* at = freeOrFound(k);
    const bool added = at->first == kFree;
    if (added) {
      *at = {k, e};
      ++size_;
    }
    return {iterator(at, table() + slotCount()), added};
  }
  std::pair<iterator, bool> emplace(Key k, const Entry& e) { return try_emplace(k, e); }
  std::pair<iterator, bool> insert_or_assign(Key k, const Entry& e) {
    auto [at, added] = try_emplace(k, e);
    if (!added) at->second = e;
    return {at, added};
  }
  Entry& operator[](Key k) { return try_emplace(k, Entry{}).first->second; }

  // Every entry gone and the block freed.
  void clear() {
    slots_.reset();
    single_.first = kFree;
    size_ = 0;
    bits_ = 0;
  }
  // Room for n entries without moving them again.
  void reserve(std::size_t n) {
    if (n > 1 && n > capacityFor(slotCount())) grow(n);
  }

 private:
  static constexpr Key kFree = std::numeric_limits<Key>::min();
  static constexpr std::size_t kFirstBlock = 8;

  // The most entries a block of slots holds: three in four (a block always
  // keeps a free slot, so that a search ends), all of the single slot.
  static std::size_t capacityFor(std::size_t slots) { return slots == 1 ? 1 : slots / 4 * 3; }

  std::size_t slotCount() const { return slots_ ? std::size_t{1} << bits_ : 1; }
  value_type* table() { return slots_ ? slots_.get() : &single_; }
  const value_type* table() const { return slots_ ? slots_.get() : &single_; }

  // Where a search for k starts: the key spread over the block by the
  // golden-ratio multiplier, so that keys a power of two apart do not meet.
  std::size_t home(Key k) const {
    const auto spread = static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(spread >> (64 - bits_));
  }
  // The slot of k, or the end when k has none.
  value_type* slotOf(Key k) {
    value_type* end = table() + slotCount();
    if (!slots_) return single_.first == k && k != kFree ? &single_ : end;
    const std::size_t mask = slotCount() - 1;
    for (std::size_t i = home(k);; i = (i + 1) & mask) {
      value_type& s = slots_[i];
      if (s.first == k) return &s;
      if (s.first == kFree) return end;
    }
  }
  // The slot of k, or the free slot where k goes, the block grown first
  // when one more entry would not fit.
  value_type* freeOrFound(Key k) {
    if (!slots_ && (single_.first == kFree || single_.first == k)) return &single_;
    if (value_type* found = slotOf(k); found != table() + slotCount()) return found;
    if (size_ + 1 > capacityFor(slotCount())) grow(size_ + 1);
    const std::size_t mask = slotCount() - 1;
    for (std::size_t i = home(k);; i = (i + 1) & mask)
      if (slots_[i].first == kFree) return &slots_[i];
  }
  // A block for at least n entries, every entry moved into it.
  void grow(std::size_t n) {
    std::size_t slots = kFirstBlock;
    while (capacityFor(slots) < n) slots *= 2;
    std::unique_ptr<value_type[]> old = std::move(slots_);
    const std::size_t oldCount = old ? std::size_t{1} << bits_ : 0;
    slots_ = std::make_unique_for_overwrite<value_type[]>(slots);
    for (std::size_t i = 0; i < slots; ++i) slots_[i].first = kFree;
    bits_ = static_cast<std::uint8_t>(std::countr_zero(slots));
    const auto place = [&](const value_type& e) {
      const std::size_t mask = slots - 1;
      std::size_t i = home(e.first);
      while (slots_[i].first != kFree) i = (i + 1) & mask;
      slots_[i] = e;
    };
    if (!old && single_.first != kFree) place(single_);
    for (std::size_t i = 0; i < oldCount; ++i)
      if (old[i].first != kFree) place(old[i]);
    single_.first = kFree;
  }

  std::unique_ptr<value_type[]> slots_;  // null: the single slot serves
  value_type single_{kFree, Entry{}};
  std::uint32_t size_ = 0;
  std::uint8_t bits_ = 0;  // the block holds 2^bits_ slots
};

}  // namespace kelvo
