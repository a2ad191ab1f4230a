/*
 * Supplies the scratch storage and sort indices behind the trial statistics, and reports exhausted
 * memory as a null result instead of an exception.
 */
#include "kelvomod/numeric/statistics/TrialArray.h"

#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <cstdlib>
#include <new>

namespace kelvo {

void WorkArrayDeleter::operator()(double* p) const { std::free(p); }

WorkArray allocateWorkArray(std::size_t n) {
  // Zero values still ask for one double, because malloc(0) may return null and that would read as
  // failure.
  const std::size_t bytes = (n > 0 ? n : 1) * sizeof(double);
  if (bytes < kHugePageAdviceBytes) return WorkArray(static_cast<double*>(std::malloc(bytes)));
  try {
    return WorkArray(static_cast<double*>(allocateHugePageBlock(bytes)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<std::int32_t[]> ascendingIndex(std::int32_t n, const double* oneBasedKeys) {
  auto index = tryAllocateArray<std::int32_t>(static_cast<std::size_t>(n) + 1);
  // A zero return counts as a failed sort; dropping the index leaves callers one null test for
  // both failures.
  if (index && quickSortIndex(n, oneBasedKeys, index.get()) == 0) index.reset();
  return index;
}

}  // namespace kelvo
