#pragma once
// The points of a sensitivity run: how many there are, which one is being
// evaluated, and the two dimensions over which they are crossed. Nothing
// is set until a driver of sensitivity runs fills it.

#include "kelvomod/model/dimensions/Dimension.h"

#include <cstdint>

namespace kelvo {

struct SensitivityPoints {
  // The element count of the first or second dimension, 0 when it is absent.
  std::int32_t count1() const { return dimension1 ? dimension1->count : 0; }
  std::int32_t count2() const { return dimension2 ? dimension2->count : 0; }

  Dimension* dimension1 = nullptr;  // not owned
  Dimension* dimension2 = nullptr;  // not owned
  std::int32_t pointCount = 0;      // 0: no sensitivity run
  std::int32_t point = 0;           // 1-based; 0 asks for every point at once
  // Set: each parameter follows its own bound dimension; clear: the points
  // are crossed over the two dimensions.
  std::uint8_t byDimension = 0;
};

}  // namespace kelvo
