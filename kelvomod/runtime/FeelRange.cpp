/*
 * Copies and compares the bounds, inclusion flags, texts and endpoint kind of a range.
 */
#include "kelvomod/runtime/FeelRange.h"

#include <cmath>

namespace kelvo {

void FeelRange::assign(const FeelRange& source) {
  startIncluded = source.startIncluded;
  endIncluded = source.endIncluded;
  start = source.start;
  end = source.end;
  startText = source.startText;
  endText = source.endText;
  endpointKind = source.endpointKind;
}

namespace {

// NaN differs from itself under ==, so without the second test a range with a text bound would not
// even equal its own copy.
bool sameBound(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

bool FeelRange::equals(const FeelRange& other) const {
  return sameBound(start, other.start) && sameBound(end, other.end) &&
         startIncluded == other.startIncluded && endIncluded == other.endIncluded &&
         startText == other.startText && endText == other.endText &&
         endpointKind == other.endpointKind;
}

}  // namespace kelvo
