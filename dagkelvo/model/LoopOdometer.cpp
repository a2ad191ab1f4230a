/*
 * Copies a writer's loops into an odometer record, multiplies their iteration counts together and
 * marks at most one loop active, working either on whole loops or on their state at one position.
 */
#include "dagkelvo/model/LoopOdometer.h"

namespace {

// The loop's state at the position, or null when it has none there.
LoopPosition* positionOf(OdometerLoop& loop, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= loop.positions.size()) return nullptr;
  return &loop.positions[static_cast<std::size_t>(position)];
}

}  // namespace

LoopOdometer& initLoopOdometer(LoopOdometer& record, const std::vector<OdometerLoop>& loops,
                               std::int32_t position, std::int32_t activeIndex) {
  record.loops = loops;
  record.loopCount = static_cast<std::int32_t>(loops.size());
  record.product = record.loops.empty() ? 0 : 1;
  for (OdometerLoop& loop : record.loops) {
    LoopPosition* at = positionOf(loop, position);
    if (position == -1) {
      record.product *= loop.size();
      loop.index = 0;
      loop.active = false;
      continue;
    }
    // With a count of 3 in one loop and a count of 0 in another of size 4, the product is 3 * 4 =
    // 12.
    record.product *= at && at->count >= 1 ? at->count : loop.size();
    if (at) {
      at->index = 0;
      at->active = false;
    }
  }
  // An index outside the list marks nothing.
  if (activeIndex >= 0 && activeIndex < record.loopCount) {
    OdometerLoop& active = record.loops[static_cast<std::size_t>(activeIndex)];
    if (position == -1) {
      active.active = true;
    } else if (LoopPosition* at = positionOf(active, position)) {
      at->active = true;
    }
  }
  return record;
}
