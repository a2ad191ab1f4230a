#include "kelvomod/runtime/FeelRange.h"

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

}  // namespace kelvo
