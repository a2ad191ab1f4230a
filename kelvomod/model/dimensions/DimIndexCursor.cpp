/*
 * Walks the combinations of a dimension list like an odometer and converts them to and from linear
 * positions. init must come first, since it copies the list and computes the total that
 * setFromLinear relies on. The positions live in the Dimension objects, so two cursors sharing a
 * dimension and a slot move each other.
 */
#include "kelvomod/model/dimensions/DimIndexCursor.h"

#include "kelvomod/model/dimensions/Dimension.h"

namespace kelvo {

bool DimIndexCursor::init(const DimensionList& list, std::int32_t slot,
                          std::int32_t fixedPosition) {
  dimensions = list;
  dimensionCount = static_cast<std::int32_t>(list.dimensions.size());
  total = 0;
  bool fits = true;
  if (dimensionCount > 0) {
    total = 1;
    for (Dimension* d : dimensions.dimensions) {
      // After an overflow the multiplying stops, but the loop goes on so that every dimension is
      // still reset.
      if (fits && !multiplyElementCounts(total, d->countFor(slot), total)) fits = false;
      d->putIndex(0, slot);
      d->setFixed(false, slot);
    }
  }
  if (!fits) total = 0;
  // Fixing comes after the loop, which would otherwise clear the flag again.
  if (fixedPosition >= 0 && fixedPosition < dimensionCount)
    dimensions.dimensions[static_cast<std::size_t>(fixedPosition)]->setFixed(true, slot);
  return fits;
}

void DimIndexCursor::destroy() {
  dimensions.dimensions = {};
  dimensionCount = 0;
  total = 0;
}

std::int32_t DimIndexCursor::linearIndex(std::int32_t slot) const {
  return dimensionCount > 0 ? dimensions.linearIndex(slot) : 0;
}

bool DimIndexCursor::advance(std::int32_t slot) {
  for (Dimension* d : dimensions.dimensions) {
    if (d->isFixed(slot)) continue;
    if (d->currentIndex(slot) < d->steppingCount(slot) - 1) {
      d->putIndex(d->currentIndex(slot) + 1, slot);
      return true;
    }
    // A wrapped dimension carries into the next: with counts 2 and 3, indices (1, 0) become (0,
    // 1).
    d->putIndex(0, slot);
  }
  return false;
}

bool DimIndexCursor::advanceOne(std::int32_t position, std::int32_t slot) {
  if (position < 0 || position >= dimensionCount) return false;
  Dimension* d = dimensions.dimensions[static_cast<std::size_t>(position)];
  if (d->currentIndex(slot) < d->steppingCount(slot) - 1) {
    d->putIndex(d->currentIndex(slot) + 1, slot);
    return true;
  }
  d->putIndex(0, slot);
  return false;
}

void DimIndexCursor::resetOne(std::int32_t position, std::int32_t slot) {
  dimensionCount = static_cast<std::int32_t>(dimensions.dimensions.size());
  if (position >= 0 && position < dimensionCount)
    dimensions.dimensions[static_cast<std::size_t>(position)]->putIndex(0, slot);
}

void DimIndexCursor::setFromLinear(std::int32_t position, std::int32_t slot) {
  if (dimensionCount <= 0 || total <= 0 || position < 0) return;
  std::int32_t rest = position % total;
  const std::vector<Dimension*>& dims = dimensions.dimensions;
  const std::int32_t top = dims.back()->countFor(slot);
  std::int32_t stride = top > 0 ? total / top : 0;
  // Works from the slowest dimension down. With counts 3 and 4, total is 12 and the first stride
  // 3; position 7 gives index 2, rest 1, then stride 1 and index 1.
  for (std::size_t k = dims.size(); k-- > 0;) {
    if (stride <= 0) return;
    const std::int32_t i = rest / stride;
    dims[k]->putIndex(i, slot);
    if (k == 0) break;
    rest -= stride * i;
    stride /= dims[k - 1]->steppingCount(slot) > 0 ? dims[k - 1]->steppingCount(slot) : 1;
  }
}

void DimIndexCursor::clearFixed(std::int32_t slot) {
  for (Dimension* d : dimensions.dimensions) d->setFixed(false, slot);
}

}  // namespace kelvo
