#pragma once
// Room for the columns of large result tables.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DAG::Kelvo {

// An empty vector with room for n elements, whose whole 2 MiB pages are
// asked to be backed by transparent huge pages before anything is written
// to them: filling a column of millions of rows then costs a fraction of the
// page faults.
template <typename T>
std::vector<T> largeBlock(std::size_t n) {
  std::vector<T> block;
  block.reserve(n);
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(block.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (begin + n * sizeof(T)) & ~(kHugePage - 1);
  // Only advice: without huge pages the block works as any other.
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
  return block;
}

}  // namespace DAG::Kelvo
