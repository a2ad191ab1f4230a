/*
 * Builds a selection from flag bytes and walks or searches it in one of two forms: dense, where
 * just a count is stored, or a sorted list behind an unused element 0. first and next share the
 * cursor, so one selection supports one walk at a time.
 */
#include "kelvomod/runtime/IndexSelection.h"

#include <algorithm>
#include <new>

namespace kelvo {

bool IndexSelection::setFromFlags(std::int32_t length, std::span<const std::uint8_t> flags) {
  // An empty span gives -1 here, so neither loop runs and the selection ends up empty.
  const std::int32_t readable =
      std::min<std::int64_t>(length, static_cast<std::int64_t>(flags.size()) - 1);
  std::int32_t flagged = 0;
  for (std::int32_t i = 1; i <= readable; ++i)
    if (flags[static_cast<std::size_t>(i)] != 0) ++flagged;
  positions = {};
  cursor = 1;
  listedCount = 0;
  denseCount = 0;
  if (flagged == 0) return false;
  // With length 3 and flags 1, 0, 1 from element 1 on, flagged is 2 and positions becomes 0, 1, 3.
  if (flagged == length) {
    denseCount = length;
    return true;
  }
  try {
    positions.reserve(static_cast<std::size_t>(flagged) + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  positions.push_back(0);  // element 0 is never read
  for (std::int32_t i = 1; i <= readable; ++i)
    if (flags[static_cast<std::size_t>(i)] != 0) positions.push_back(i);
  listedCount = flagged;
  return true;
}

std::int32_t IndexSelection::first() {
  cursor = 1;
  if (denseCount > 0) return 1;
  return listedCount > 0 ? positions[1] : 0;
}

std::int32_t IndexSelection::next() {
  if (denseCount > 0) return cursor < denseCount ? ++cursor : 0;
  if (cursor < listedCount) return positions[static_cast<std::size_t>(++cursor)];
  return 0;
}

std::int32_t IndexSelection::positionOf(std::int32_t position) const {
  if (denseCount > 0) return position >= 1 && position <= denseCount ? position : 0;
  if (listedCount <= 0) return 0;
  const auto begin = positions.begin() + 1;
  const auto end = begin + listedCount;
  // The search needs ascending positions. In the list 2, 5, 9, position 5 is found at offset 1 and
  // gives ordinal 2.
  const auto found = std::lower_bound(begin, end, position);
  if (found == end || *found != position) return 0;
  return static_cast<std::int32_t>(found - begin) + 1;
}

void IndexSelection::markPositions(std::span<std::uint8_t> flags) {
  // This walk moves the cursor, so a caller's own walk cannot go on after it.
  for (std::int32_t p = first(); p > 0; p = next())
    if (static_cast<std::size_t>(p) < flags.size()) flags[static_cast<std::size_t>(p)] = 1;
}

}  // namespace kelvo
