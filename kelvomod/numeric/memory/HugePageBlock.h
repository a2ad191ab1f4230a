#pragma once
// Memory for large blocks (the symbols of a big model, arrays of millions
// of trial numbers): whole 2 MiB pages, which the system is asked to back
// with huge pages where it offers them. A block of many megabytes then costs
// a few page faults instead of one per 4 KiB, and fewer address-translation
// misses when it is walked. Where huge pages are not available the block is
// ordinary memory.

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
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

// An allocator whose blocks of a huge page or more are taken with
// allocateHugePageBlock, smaller ones as std::allocator takes them: a vector
// of millions of elements that grows, or that is made and let go of in each
// step of a run, then costs a few page faults a block instead of one per
// 4 KiB of it.
template <class T>
struct HugePageAllocator {
  using value_type = T;
  static_assert(alignof(T) <= kHugePageBytes);

  HugePageAllocator() noexcept = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) noexcept {}  // NOLINT: converts as allocators do

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    if (onHugePages(n)) return static_cast<T*>(allocateHugePageBlock(n * sizeof(T)));
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (onHugePages(n))
      std::free(p);
    else
      std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) noexcept {
    return true;
  }

 private:
  static bool onHugePages(std::size_t n) noexcept { return n * sizeof(T) >= kHugePageBytes; }
};

// A vector whose large storage lies on huge pages.
template <class T>
using HugePageVector = std::vector<T, HugePageAllocator<T>>;

}  // namespace kelvo
