#include "kelvomod/numeric/statistics/TrialArray.h"

#include "kelvomod/numeric/linalg/IndexSort.h"

namespace kelvo {

std::unique_ptr<std::int32_t[]> ascendingIndex(std::int32_t n, const double* oneBasedKeys) {
  auto index = tryAllocateArray<std::int32_t>(static_cast<std::size_t>(n) + 1);
  if (index && quickSortIndex(n, oneBasedKeys, index.get()) == 0) index.reset();
  return index;
}

}  // namespace kelvo
