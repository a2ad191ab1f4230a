#pragma once
// The number of trials set for the calling thread: the count override of
// the trial dimension, 0 when no trials are set (the trial dimension's own
// count of 1 does not count).

#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"

#include <cstdint>

namespace kelvo {

inline std::int32_t trialsSetFor(Context& context) {
  const Dimension& trials = context.dimensions->vecTrial();
  const std::int32_t slot = context.threadIndex();
  if (slot >= 0 && slot < trials.threadSlots && trials.activeCountPerThread &&
      trials.activeCountPerThread[slot] > 0)
    return trials.activeCountPerThread[slot];
  return trials.activeCount > 0 ? trials.activeCount : 0;
}

}  // namespace kelvo
