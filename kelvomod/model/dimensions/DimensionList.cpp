/*
 * Computes the sizes and positions that arise when dimensions are crossed. Products run through
 * multiplyElementCounts, so a step that does not fit ends them with 0, while positions are folded
 * in 64 bits and checked after each step. Counts and indices are read from the dimensions at the
 * time of the call.
 */
#include "kelvomod/model/dimensions/DimensionList.h"

#include "kelvomod/model/dimensions/Dimension.h"

#include <algorithm>
#include <limits>

namespace kelvo {

bool multiplyElementCounts(std::int32_t a, std::int32_t b, std::int32_t& out) {
  if (a < 0 || b < 0) return false;
  return !__builtin_mul_overflow(a, b, &out);
}

namespace {

std::int32_t productOfCounts(const std::vector<Dimension*>& dims, std::int32_t slot,
                             bool freeOnly) {
  std::int32_t product = 1;
  for (const Dimension* d : dims) {
    if (freeOnly && d->isFixed(slot)) continue;
    // A 0 can also mean that some dimension has no elements; callers cannot tell the two cases
    // apart.
    if (!multiplyElementCounts(product, d->countFor(slot), product)) return 0;
  }
  return product;
}

}  // namespace

std::int32_t linearPositionOf(const std::vector<Dimension*>& dims, std::int32_t slot) {
  if (dims.empty()) return 0;
  std::int64_t position = dims.back()->currentIndex(slot);
  // Folds from the last dimension to the first: stepping counts 3 and 4 with indices 2 and 1 give
  // 1 * 3 + 2 = 5.
  for (std::size_t k = dims.size() - 1; k-- > 0;) {
    position = position * dims[k]->steppingCount(slot) + dims[k]->currentIndex(slot);
    if (position > std::numeric_limits<std::int32_t>::max() || position < 0) return -1;
  }
  return static_cast<std::int32_t>(position);
}

std::int32_t DimensionList::elementCount(std::int32_t slot) const {
  return productOfCounts(dimensions, slot, false);
}

std::int32_t DimensionList::freeElementCount(std::int32_t slot) const {
  return productOfCounts(dimensions, slot, true);
}

std::int32_t DimensionList::linearIndex(std::int32_t slot) const {
  return linearPositionOf(dimensions, slot);
}

std::int32_t DimensionList::cellOf(std::int32_t width, std::int32_t& row, std::int32_t& column,
                                   std::int32_t slot) const {
  const std::int32_t position = linearIndex(slot);
  // Position 7 with width 3 gives row 2 and column 1. Test the returned position for -1, since
  // width 3 then gives row 0 and column -1.
  row = width > 0 ? position / width : 0;
  column = width > 0 ? position - width * row : 0;
  return position;
}

void DimensionList::countByKind(std::int32_t solveKind, std::int32_t& parametric,
                                std::int32_t& structural) const {
  parametric = structural = 0;
  for (const Dimension* d : dimensions) {
    if (d->kind == dimensionkind::parametric && !d->isExcludedFor(solveKind)) ++parametric;
    if (d->kind == dimensionkind::structural) ++structural;
  }
}

void DimensionList::mergeById(const DimensionList& other) {
  for (Dimension* d : other.dimensions) {
    // Dimensions appended by this loop are searched too, so an id repeated in other goes in once.
    const bool present = std::any_of(dimensions.begin(), dimensions.end(),
                                     [&](const Dimension* mine) { return mine->id == d->id; });
    if (!present) dimensions.push_back(d);
  }
}

}  // namespace kelvo
