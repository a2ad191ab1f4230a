#include "kelvomod/numeric/statistics/TrialArray.h"

#include "kelvomod/numeric/linalg/IndexSort.h"

#include <sys/mman.h>

#include <cstdlib>

namespace kelvo {

namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
constexpr std::size_t kHugePageThreshold = 4 * kHugePageBytes;

}  // namespace

void WorkArrayDeleter::operator()(double* p) const { std::free(p); }

WorkArray allocateWorkArray(std::size_t n) {
  const std::size_t bytes = (n > 0 ? n : 1) * sizeof(double);
  if (bytes < kHugePageThreshold) return WorkArray(static_cast<double*>(std::malloc(bytes)));
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  auto* p = static_cast<double*>(std::aligned_alloc(kHugePageBytes, rounded));
  if (p) madvise(p, rounded, MADV_HUGEPAGE);  // advice only: a refusal changes nothing
  return WorkArray(p);
}

std::unique_ptr<std::int32_t[]> ascendingIndex(std::int32_t n, const double* oneBasedKeys) {
  auto index = tryAllocateArray<std::int32_t>(static_cast<std::size_t>(n) + 1);
  if (index && quickSortIndex(n, oneBasedKeys, index.get()) == 0) index.reset();
  return index;
}

}  // namespace kelvo
