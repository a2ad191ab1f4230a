#pragma once
// Memory for large blocks (the symbols of a big model, arrays of millions
// of trial numbers): whole 2 MiB pages, which the system is asked to back
// with huge pages where it offers them. A block of many megabytes then costs
// a few page faults instead of one per 4 KiB, and fewer address-translation
// misses when it is walked. Where huge pages are not available the block is
// ordinary memory.

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace kelvo {

inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Blocks from this size on are worth the advice; smaller ones would mostly
// round up to a huge page they do not fill.
inline constexpr std::size_t kHugePageAdviceBytes = 2 * kHugePageBytes;

// Room for at least bytes bytes (rounded up to whole huge pages), aligned to
// kHugePageBytes; release it with std::free. Throws std::bad_alloc when no
// room can be had.
void* allocateHugePageBlock(std::size_t bytes);

// Asks for huge pages behind the whole 2 MiB pages that lie inside a block
// of kHugePageAdviceBytes or more (smaller blocks are left as they are).
// Only advice, and only for pages not yet written: call it between the
// allocation and the first write.
void adviseHugePages(void* block, std::size_t bytes);

// n doubles, all 0, freed by delete[] (so a std::unique_ptr<double[]> holds
// them), with the huge-page advice before they are first written; null
// when they cannot be had.
std::unique_ptr<double[]> tryAllocateZeroedNumbers(std::size_t n) noexcept;
// The same with every number value.
std::unique_ptr<double[]> tryAllocateNumbers(std::size_t n, double value) noexcept;

// v becomes n copies of value; when its storage is too small, new storage is
// taken with the huge-page advice before it is filled.
template <class T>
void assignOnHugePages(std::vector<T>& v, std::size_t n, const T& value) {
  if (v.capacity() < n) {
    std::vector<T>().swap(v);
    v.reserve(n);
    adviseHugePages(v.data(), n * sizeof(T));
  }
  v.assign(n, value);
}

// v gets room for n elements, taken with the huge-page advice before they
// are written, when it has less; its elements are moved there.
template <class T>
void reserveOnHugePages(std::vector<T>& v, std::size_t n) {
  if (v.capacity() >= n) return;
  std::vector<T> room;
  room.reserve(n);
  adviseHugePages(room.data(), n * sizeof(T));
  room.insert(room.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
  v = std::move(room);
}

}  // namespace kelvo
