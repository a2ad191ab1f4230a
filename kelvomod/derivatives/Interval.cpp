/*
 * Copies an interval into a Value through the shared payload helper.
 */
#include "kelvomod/derivatives/Interval.h"

#include "kelvomod/runtime/PayloadCopy.h"

namespace kelvo {

void Interval::copyInto(Value& target) const { copyPayloadInto(*this, kind::interval, target); }

}  // namespace kelvo
