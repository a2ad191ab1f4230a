#pragma once
// An odometer over an ordered list of dimensions: it visits every
// combination of element positions (first dimension fastest), converts
// between a combination and its linear position and lets single dimensions
// be held fixed while the others move. It keeps no indices of its own: a
// combination is the current indices of its dimensions for the slot.

#include "kelvomod/model/dimensions/DimensionList.h"

#include <cstdint>

namespace kelvo {

class DimIndexCursor {
 public:
  // Copies the list, puts every dimension at index 0 and clears its fixed
  // flag for the slot, then fixes the dimension at fixedPosition (none for a
  // negative one). total is the product of the counts, 0 for an empty list;
  // false, with total 0, when that product does not fit 32 bits.
  bool init(const DimensionList& list, std::int32_t slot, std::int32_t fixedPosition);
  // Frees the copy of the list.
  void destroy();
  // Linear position of the current combination; 0 without dimensions.
  std::int32_t linearIndex(std::int32_t slot) const;
  // The next combination of the free dimensions; false when every free
  // index wrapped back to 0.
  bool advance(std::int32_t slot);
  // Steps only the dimension at that position (fixed or not); false when it
  // wrapped to 0 or the position is past the end.
  bool advanceOne(std::int32_t position, std::int32_t slot);
  // Puts the dimension at that position back to index 0.
  void resetOne(std::int32_t position, std::int32_t slot);
  // Sets every current index from the linear position taken modulo total;
  // nothing changes for a negative position or a total of 0.
  void setFromLinear(std::int32_t position, std::int32_t slot);
  void clearFixed(std::int32_t slot);

  std::int32_t total = 0;
  std::int32_t dimensionCount = 0;
  DimensionList dimensions;
};

}  // namespace kelvo
