#pragma once
// Where the evaluating thread stands in a simulation: the trial being
// evaluated, the number of trials of the current pass and the number of
// trials before the pass's first. The context keeps one position for the
// single-thread state and one per worker slot; nothing sets them until a
// simulation runs, so a run starts with no trials.

#include <cstdint>
#include <vector>

namespace kelvo {

struct TrialPosition {
  // 1 or more while one trial at a time is evaluated; 0 while a whole pass
  // of trials is evaluated at once (as trial vectors).
  std::int32_t currentTrial = 0;
  std::int32_t trialCount = 0;
  std::int32_t trialOffset = 0;
};

struct TrialInfo {
  // The position of a thread slot: the single-thread one for slot -1 (and
  // for a slot that has none), else the slot's.
  const TrialPosition& at(std::int32_t slot) const {
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size() ? slots[slot] : single;
  }
  std::int32_t currentTrial(std::int32_t slot) const { return at(slot).currentTrial; }
  std::int32_t trialCount(std::int32_t slot) const { return at(slot).trialCount; }

  TrialPosition single;
  std::vector<TrialPosition> slots;
};

}  // namespace kelvo
