#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace kelvo {

void* allocateHugePageBlock(std::size_t bytes) {
  if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() - kHugePageBytes)
    throw std::bad_alloc();
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* block = std::aligned_alloc(kHugePageBytes, rounded);
  if (!block) throw std::bad_alloc();
  // Only a hint: a system without huge pages, or one that refuses them for
  // this range, leaves ordinary pages, which work the same.
  (void)madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

void adviseHugePages(void* block, std::size_t bytes) {
  if (!block || bytes < kHugePageAdviceBytes) return;
  // The advice takes whole pages: the ones the block covers entirely. The
  // system backs the 2 MiB-aligned stretches among them with huge pages.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + page - 1) / page * page;
  const std::uintptr_t last = (start + bytes) / page * page;
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

std::unique_ptr<double[]> tryAllocateZeroedNumbers(std::size_t n) noexcept {
  return tryAllocateNumbers(n, 0.0);
}

std::unique_ptr<double[]> tryAllocateNumbers(std::size_t n, double value) noexcept {
  std::unique_ptr<double[]> numbers(new (std::nothrow) double[n]);
  if (!numbers) return nullptr;
  adviseHugePages(numbers.get(), n * sizeof(double));
  std::fill_n(numbers.get(), n, value);
  return numbers;
}

}  // namespace kelvo
