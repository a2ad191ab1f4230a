#pragma once
// The per-formula call counter of the conditional aggregation functions
// (sumif, averageif, countif, maxifs, minifs). Each such call in a formula
// steps the counter of the formula's code block and gets a call number; a
// number above 0 selects that call's list, in which the call keeps the
// positions of the cells that met its criteria for reuse.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class CodeBlock;

struct CallCounter {
  // The call number of the next counted call of the code block, for the
  // thread slot (-1: single thread).
  //  - Single thread: the block gets a counter when it has none. Unless the
  //    hold flag is set the count advances; when there are fewer call lists
  //    than the count, one empty list and one clear flag are appended. The
  //    count is the number.
  //  - Slot s >= 0: 0 when the block has no counter or the counter has no
  //    per-thread entries for s. Unless the slot's hold flag is set, the
  //    slot's count advances; it is the number.
  static std::int32_t step(CodeBlock& block, std::int32_t slot);

  // Empties the call lists, the call flags and the call keys.
  void release();
  // A new run of the formula: the count of the thread slot (-1: single
  // thread) starts again, so that each call gets the same number in every
  // run.
  void restart(std::int32_t slot);

  std::int32_t count = 0;                            // calls counted on the single thread
  std::vector<std::int32_t> threadCounts;            // one per thread slot
  std::int32_t hold = 0;                             // not 0: the single-thread count stays
  std::vector<std::uint8_t> threadHolds;             // one per thread slot
  std::vector<bool> callFlags;                       // one per counted call, clear when added
  std::vector<std::vector<std::int32_t>> callLists;  // one per counted call, empty when added
  // One per counted call, empty when added: what the call's list was found
  // for (its criteria), so that a list is reused only with them.
  std::vector<std::wstring> callKeys;
};

}  // namespace kelvo
