#include "kelvomod/runtime/HugePageBlock.h"

#include <cstdlib>
#include <limits>
#include <new>

#include <sys/mman.h>

namespace kelvo {

void* allocateHugePageBlock(std::size_t bytes) {
  if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max() - kHugePageBytes) throw std::bad_alloc();
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  void* block = std::aligned_alloc(kHugePageBytes, rounded);
  if (!block) throw std::bad_alloc();
  // Only a hint: a system without huge pages, or one that refuses them for
  // this range, leaves ordinary pages, which work the same.
  (void)madvise(block, rounded, MADV_HUGEPAGE);
  return block;
}

}  // namespace kelvo
