#pragma once
// An ordered list of dimensions that are owned elsewhere. In every linear
// position the first dimension of the list varies fastest. Products of
// counts that do not fit a 32-bit number are refused: they give 0.

#include <cstdint>
#include <vector>

namespace kelvo {

class Dimension;

// a * b into out; false when the product does not fit 32 bits or a factor
// is negative.
bool multiplyElementCounts(std::int32_t a, std::int32_t b, std::int32_t& out);

class DimensionList {
 public:
  // Product of countFor(slot) over the list; 1 for an empty list.
  std::int32_t elementCount(std::int32_t slot) const;
  // The same over the dimensions not fixed for the slot.
  std::int32_t freeElementCount(std::int32_t slot) const;
  // Linear position of the current indices; 0 for an empty list, -1 when it
  // does not fit 32 bits.
  std::int32_t linearIndex(std::int32_t slot) const;
  // The linear position L, split into row = L / width and column = L -
  // width * row. Both are 0 for a width below 1.
  std::int32_t cellOf(std::int32_t width, std::int32_t& row, std::int32_t& column,
                      std::int32_t slot) const;
  // Parametric dimensions not excluded for the solve kind, and structural
  // ones.
  void countByKind(std::int32_t solveKind, std::int32_t& parametric,
                   std::int32_t& structural) const;
  // Appends every dimension of other whose id no dimension here has.
  void mergeById(const DimensionList& other);

  std::vector<Dimension*> dimensions;
};

// Linear position of the current indices of dims for the slot (first
// fastest); -1 when it does not fit 32 bits.
std::int32_t linearPositionOf(const std::vector<Dimension*>& dims, std::int32_t slot);

}  // namespace kelvo
