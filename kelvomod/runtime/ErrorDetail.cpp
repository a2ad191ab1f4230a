/*
 * Keeps the first error detail and builds a circular-reference chain until it returns to its
 * start.
 */
#include "kelvomod/runtime/ErrorDetail.h"

#include <algorithm>
#include <cwchar>

namespace kelvo {

void ErrorDetail::keepFirstDetail(const wchar_t* text) {
  if (!text || !detail.empty()) return;
  detail.assign(text, std::min(std::wcslen(text), kDetailLimit));
}

void ErrorDetail::addCircularCell(Context* /*context*/, const CellLocation* location, bool isStart,
                                  std::wstring_view cellText) {
  if (complete || !location) return;
  // The text goes in before the closing test, so a named start cell also ends the chain.
  if (!cellText.empty()) chain.emplace_back(cellText);
  if (isStart)
    start.assign(*location);
  else if (location->equals(start))
    complete = true;
}

}  // namespace kelvo
