#include "kelvomod/numeric/linalg/IndexSort.h"

#include <array>
#include <memory>
#include <utility>

namespace kelvo {

namespace {

constexpr int kInsertionLimit = 7;
constexpr int kStackSlots = 50;

}  // namespace

std::int32_t quickSortIndex(std::int32_t n, const double* keys, std::int32_t* index) {
  if (n <= 0) return 1;
  for (std::int32_t i = 1; i <= n; ++i) index[i] = i;
  auto stack = std::make_unique<std::array<std::int32_t, kStackSlots + 1>>();
  int top = 0;
  std::int32_t l = 1;
  std::int32_t r = n;
  auto key = [&](std::int32_t slot) { return keys[index[slot]]; };
  for (;;) {
    if (r - l < kInsertionLimit) {
      for (std::int32_t j = l + 1; j <= r; ++j) {
        const std::int32_t taken = index[j];
        const double a = keys[taken];
        std::int32_t i = j - 1;
        for (; i >= l; --i) {
          if (key(i) <= a) break;
          index[i + 1] = index[i];
        }
        index[i + 1] = taken;
      }
      if (top == 0) return 1;
      r = (*stack)[static_cast<std::size_t>(top--)];
      l = (*stack)[static_cast<std::size_t>(top--)];
      continue;
    }
    const std::int32_t k = l + (r - l) / 2;
    std::swap(index[k], index[l + 1]);
    if (key(l + 1) > key(r)) std::swap(index[l + 1], index[r]);
    if (key(l) > key(r)) std::swap(index[l], index[r]);
    if (key(l + 1) > key(l)) std::swap(index[l + 1], index[l]);
    std::int32_t i = l + 1;
    std::int32_t j = r;
    const std::int32_t pivotSlot = index[l];
    const double pivot = keys[pivotSlot];
    for (;;) {
      do ++i;
      while (key(i) < pivot);
      do --j;
      while (key(j) > pivot);
      if (j < i) break;
      std::swap(index[i], index[j]);
    }
    index[l] = index[j];
    index[j] = pivotSlot;
    top += 2;
    if (top > kStackSlots) return 0;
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

}  // namespace kelvo
