#pragma once
// Where the evaluating thread stands in a simulation: the trial being
// evaluated, the number of trials of the current pass and the number of
// trials before the pass's first. The record is the context's trial-vector
// dimension (its current index, element count and counter, each once for
// the single-thread state and once per worker slot); this is a view of it.
// A context without its dimensions reads as no trials.

#include "kelvomod/model/dimensions/Dimension.h"

#include <cstdint>

namespace kelvo {

struct TrialPosition {
  // 1 or more while one trial at a time is evaluated; 0 while a whole pass
  // of trials is evaluated at once (as trial vectors).
  std::int32_t currentTrial = 0;
  std::int32_t trialCount = 0;
  std::int32_t trialOffset = 0;
};

class TrialInfo {
 public:
  explicit TrialInfo(const Dimension* vecTrial) : dimension_(vecTrial) {}

  // The position of a thread slot: the single-thread one for slot -1 (and
  // for a slot that has none), else the slot's.
  TrialPosition at(std::int32_t slot) const {
    if (!dimension_) return {};
    return {dimension_->currentIndex(slot), dimension_->countFor(slot),
            dimension_->counterFor(slot)};
  }
  std::int32_t currentTrial(std::int32_t slot) const { return at(slot).currentTrial; }
  std::int32_t trialCount(std::int32_t slot) const { return at(slot).trialCount; }

 private:
  const Dimension* dimension_;
};

}  // namespace kelvo
