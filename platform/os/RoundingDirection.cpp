/*
 * Maps the enum onto the C library's fesetround and fegetround.
 */
#include "platform/os/RoundingDirection.h"

#include <cfenv>

namespace platform::os {

void setRoundingDirection(RoundingDirection direction) {
  switch (direction) {
    case RoundingDirection::downward:
      std::fesetround(FE_DOWNWARD);
      break;
    case RoundingDirection::upward:
      std::fesetround(FE_UPWARD);
      break;
    case RoundingDirection::toNearest:
      std::fesetround(FE_TONEAREST);
      break;
  }
#if defined(__GNUC__)
  // Covers memory accesses only; a value held in a register needs opaqueDouble.
  asm volatile("" ::: "memory");
#endif
}

RoundingDirection roundingDirection() {
  switch (std::fegetround()) {
    case FE_DOWNWARD:
      return RoundingDirection::downward;
    case FE_UPWARD:
      return RoundingDirection::upward;
    // Rounding toward zero, which the enum lacks, and a failed fegetround also end up here.
    default:
      return RoundingDirection::toNearest;
  }
}

}  // namespace platform::os
