#include "kelvomod/numeric/linalg/IndexSort.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kelvo {

namespace {

constexpr int kInsertionLimit = 7;
constexpr int kStackSlots = 50;

// The slots of an index sort: slot i holds the position index[i] of its key.
template <class Key>
struct IndexSlots {
  const Key& key(std::int32_t slot) const { return keys[index[slot]]; }
  void swap(std::int32_t a, std::int32_t b) { std::swap(index[a], index[b]); }
  const Key* keys;
  std::int32_t* index;
};

// The slots of the paired sort: slot i holds keys[i] and companion[i].
struct PairedSlots {
  double key(std::int32_t slot) const { return keys[slot]; }
  void swap(std::int32_t a, std::int32_t b) {
    std::swap(keys[a], keys[b]);
    std::swap(companion[a], companion[b]);
  }
  double* keys;
  double* companion;
};

// Straight insertion of slots l+1..r into the ordered run before them; a
// key moves down only past greater keys, so equal keys keep their order.
template <class Slots>
void insertionSort(Slots& s, std::int32_t l, std::int32_t r) {
  for (std::int32_t j = l + 1; j <= r; ++j)
    for (std::int32_t i = j - 1; i >= l && s.key(i) > s.key(i + 1); --i) s.swap(i, i + 1);
}

// The shared quicksort scheme; false when the stack would overflow.
template <class Slots>
bool quickSortSlots(std::int32_t n, Slots& s) {
  if (n <= 0) return true;
  auto stack = std::make_unique<std::array<std::int32_t, kStackSlots + 1>>();
  int top = 0;
  std::int32_t l = 1;
  std::int32_t r = n;
  for (;;) {
    if (r - l < kInsertionLimit) {
      insertionSort(s, l, r);
      if (top == 0) return true;
      r = (*stack)[static_cast<std::size_t>(top--)];
      l = (*stack)[static_cast<std::size_t>(top--)];
      continue;
    }
    const std::int32_t k = l + (r - l) / 2;
    s.swap(k, l + 1);
    if (s.key(l + 1) > s.key(r)) s.swap(l + 1, r);
    if (s.key(l) > s.key(r)) s.swap(l, r);
    if (s.key(l + 1) > s.key(l)) s.swap(l + 1, l);
    std::int32_t i = l + 1;
    std::int32_t j = r;
    const auto pivot = s.key(l);  // a copy: slot l moves only at the end
    for (;;) {
      do ++i;
      while (s.key(i) < pivot);
      do --j;
      while (s.key(j) > pivot);
      if (j < i) break;
      s.swap(i, j);
    }
    s.swap(l, j);
    top += 2;
    if (top > kStackSlots) return false;
    if (r - i + 1 >= j - l) {
      (*stack)[static_cast<std::size_t>(top)] = r;
      (*stack)[static_cast<std::size_t>(top - 1)] = i;
      r = j - 1;
    } else {
      (*stack)[static_cast<std::size_t>(top)] = j - 1;
      (*stack)[static_cast<std::size_t>(top - 1)] = l;
      l = i;
    }
  }
}

template <class Key>
bool quickSortIndexOf(std::int32_t n, const Key* keys, std::int32_t* index) {
  if (n <= 0) return true;
  for (std::int32_t i = 1; i <= n; ++i) index[i] = i;
  IndexSlots<Key> slots{keys, index};
  return quickSortSlots(n, slots);
}

}  // namespace

std::int32_t quickSortIndex(std::int32_t n, const double* keys, std::int32_t* index) {
  return quickSortIndexOf(n, keys, index) ? 1 : 0;
}

bool quickSortIndexByText(std::int32_t n, const std::wstring* keys, std::int32_t* index) {
  return quickSortIndexOf(n, keys, index);
}

bool quickSortPaired(std::int32_t n, double* keys, double* companion) {
  PairedSlots slots{keys, companion};
  return quickSortSlots(n, slots);
}

void mergeSortAscending(std::int32_t n, double* values) {
  if (n <= 1) return;
  std::vector<double> scratch(static_cast<std::size_t>(n) + 1);
  const std::int64_t end = static_cast<std::int64_t>(n) + 1;
  for (std::int64_t w = 1; w < n; w *= 2) {
    for (std::int64_t s = 1; s <= n; s += 2 * w) {
      const std::int64_t middle = std::min(s + w, end);
      const std::int64_t stop = std::min(s + 2 * w, end);
      std::int64_t a = s;
      std::int64_t b = middle;
      for (std::int64_t k = s; k < stop; ++k)
        scratch[static_cast<std::size_t>(k)] =
            a < middle && (b >= stop || values[b] >= values[a]) ? values[a++] : values[b++];
    }
    std::copy(scratch.begin() + 1, scratch.end(), values + 1);
  }
}

}  // namespace kelvo
