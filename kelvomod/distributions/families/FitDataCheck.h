#pragma once
// The first test of every fit: an array of count > 0 finite values
// values[1..count], all inside the class's natural range.

#include "kelvomod/distributions/base/CDist.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

inline bool usableFitData(const CDist& dist, std::int32_t count, const double* values) {
  if (!values || count <= 0) return false;
  for (std::int32_t i = 1; i <= count; ++i)
    if (!std::isfinite(values[i])) return false;
  return dist.acceptsData(count, values);
}

}  // namespace kelvo
