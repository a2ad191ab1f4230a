/*
 * Hands out call numbers per formula run: restart() zeroes a count, step() advances it, and the
 * lists grown in earlier runs stay until release().
 */
#include "kelvomod/runtime/CallCounter.h"

#include "kelvomod/runtime/CodeBlock.h"

#include <memory>

namespace kelvo {

std::int32_t CallCounter::step(CodeBlock& block, std::int32_t slot) {
  if (slot < 0) {
    std::unique_ptr<CallCounter>& made = block.extras().callCounter;
    if (!made) made = std::make_unique<CallCounter>();
    CallCounter& counter = *made;
    if (counter.hold == 0) ++counter.count;
    // The lists outlive a restart, so a second run with three calls counts 1, 2, 3 again without
    // appending. Lists, flags and keys are appended together, so one call number fits all three.
    if (counter.callLists.size() < static_cast<std::size_t>(counter.count)) {
      counter.callLists.emplace_back();
      counter.callFlags.push_back(false);
      counter.callKeys.emplace_back();
    }
    return counter.count;
  }
  CallCounter* counter = block.callCounter();
  const auto s = static_cast<std::size_t>(slot);
  if (!counter || s >= counter->threadCounts.size() || s >= counter->threadHolds.size()) return 0;
  if (counter->threadHolds[s] == 0) ++counter->threadCounts[s];
  return counter->threadCounts[s];
}

void CallCounter::release() {
  callLists.clear();
  callFlags.clear();
  callKeys.clear();
}

void CallCounter::restart(std::int32_t slot) {
  if (slot < 0) count = 0;
  else if (static_cast<std::size_t>(slot) < threadCounts.size())
    threadCounts[static_cast<std::size_t>(slot)] = 0;
}

}  // namespace kelvo
