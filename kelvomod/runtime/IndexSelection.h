#pragma once
// A selection of 1-based positions: either every position 1..denseCount, or
// an ascending list of positions. The context keeps one for the variables
// that derivatives are taken for; the cube reductions keep arrays of them.

#include <cstdint>
#include <span>
#include <vector>

namespace kelvo {

struct IndexSelection {
  // flags[1..length] (flags[0] is not read; flags past the end of the span
  // count as 0). No flag set: false and an empty selection. Every flag set:
  // the dense selection 1..length. Otherwise the flagged positions in
  // ascending order; false, and an empty selection, when they cannot be
  // stored. The cursor goes back to 1.
  bool setFromFlags(std::int32_t length, std::span<const std::uint8_t> flags);
  // Number of selected positions.
  std::int32_t count() const { return denseCount > 0 ? denseCount : listedCount; }
  // The first selected position (cursor 1); 0 when there is none.
  std::int32_t first();
  // The next selected position; 0 after the last.
  std::int32_t next();
  // The 1-based ordinal of position within the selection, 0 when it is not
  // selected.
  std::int32_t positionOf(std::int32_t position) const;
  // flags[p] = 1 for every selected position p (positions outside the span
  // are skipped).
  void markPositions(std::span<std::uint8_t> flags);

  std::int32_t cursor = 0;
  std::int32_t listedCount = 0;
  std::int32_t denseCount = 0;          // > 0: every position 1..denseCount
  std::vector<std::int32_t> positions;  // 1-based, ascending; empty when none are listed
};

}  // namespace kelvo
