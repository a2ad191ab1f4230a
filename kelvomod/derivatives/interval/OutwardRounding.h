#pragma once
// The rounding discipline of the interval operations: a lower bound is
// computed while the thread rounds toward minus infinity, an upper bound
// while it rounds toward plus infinity, and the thread then rounds to
// nearest again. The operands are read through opaqueDouble inside the
// bound computations, so that the compiler neither folds them nor moves
// them across a switch.

#include "kelvomod/derivatives/interval/Interval.h"
#include "platform/os/RoundingDirection.h"

namespace kelvo {

template <class Lower, class Upper>
Interval roundedOutward(Lower lower, Upper upper) {
  using platform::os::RoundingDirection;
  platform::os::setRoundingDirection(RoundingDirection::downward);
  const double lo = platform::os::opaqueDouble(lower());
  platform::os::setRoundingDirection(RoundingDirection::upward);
  const double hi = platform::os::opaqueDouble(upper());
  platform::os::setRoundingDirection(RoundingDirection::toNearest);
  return {lo, hi};
}

}  // namespace kelvo
