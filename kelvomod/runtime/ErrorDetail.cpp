#include "kelvomod/runtime/ErrorDetail.h"

#include <algorithm>
#include <cwchar>

namespace kelvo {

void ErrorDetail::keepFirstDetail(const wchar_t* text) {
  if (!text || !detail.empty()) return;
  detail.assign(text, std::min(std::wcslen(text), kDetailLimit));
}

void ErrorDetail::addCircularCell(Context* /*context*/, const CellLocation* location, bool isStart) {
  if (complete || !location) return;
  // The chain names each cell by its sheet and reference text, which only a
  // workbook link can give. Runs of model text have no workbook link, so the
  // chain gains no text there; the start and completion are still tracked.
  if (isStart)
    start.assign(*location);
  else if (location->equals(start))
    complete = true;
}

}  // namespace kelvo
