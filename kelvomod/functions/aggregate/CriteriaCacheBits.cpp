/*
 * Sets and reads one flag per numbered call of a formula. Both functions find the flag through the
 * same helper, so they agree on the entry as long as the call count stands.
 */
#include "kelvomod/functions/aggregate/CriteriaCacheBits.h"

#include "kelvomod/runtime/CallCounter.h"

namespace kelvo {
namespace {

// The position of the running call's bit; -1 when it has none.
std::int64_t runningEntry(const CallCounter& record, std::int32_t slot) {
  std::int32_t k = record.count;
  if (slot >= 0) {
    if (static_cast<std::size_t>(slot) >= record.threadCounts.size()) return -1;
    k = record.threadCounts[static_cast<std::size_t>(slot)];
  }
  // Calls count from 1 and flags from 0: with 3 flags, call 3 gives entry 2, while 0 and 4 give
  // -1.
  if (k < 1 || static_cast<std::size_t>(k) > record.callFlags.size()) return -1;
  return k - 1;
}

}  // namespace

void setIndexBit(CallCounter* record, std::int32_t slot) {
  if (!record) return;
  const std::int64_t at = runningEntry(*record, slot);
  if (at >= 0) record->callFlags[static_cast<std::size_t>(at)] = true;
}

bool testIndexBit(const CallCounter* record, std::int32_t slot) {
  if (!record) return false;
  const std::int64_t at = runningEntry(*record, slot);
  return at >= 0 && record->callFlags[static_cast<std::size_t>(at)];
}

}  // namespace kelvo
