#pragma once
// The odometer over the loops of a model writer: how many iterations the
// loops give together, from the size of each loop or, at a position, from
// the count the loop has there.

#include <cstdint>
#include <vector>

// A loop's state at one position of the writer.
struct LoopPosition {
  std::int32_t count = 0;
  std::int32_t index = 0;
  bool active = false;
};

struct OdometerLoop {
  std::int32_t baseSize = 0;
  std::int32_t overrideSize = 0;  // used instead of the base size when positive
  std::int32_t index = 0;
  bool active = false;
  std::vector<LoopPosition> positions;

  std::int32_t size() const { return overrideSize > 0 ? overrideSize : baseSize; }
};

struct LoopOdometer {
  std::int32_t product = 0;
  std::int32_t loopCount = 0;
  std::vector<OdometerLoop> loops;
};

// Sets record to a copy of loops and their product: over each loop's size
// (position -1, or a loop whose count at the position is below 1) or its
// count at the position, resetting the index and active mark that belong
// to it; an empty list gives 0. Then marks loop activeIndex (0-based; -1
// for none) active, at the position or, for position -1, as a whole. A
// position the loop has no state for counts as a count of 0.
LoopOdometer& initLoopOdometer(LoopOdometer& record, const std::vector<OdometerLoop>& loops,
                               std::int32_t position, std::int32_t activeIndex);
