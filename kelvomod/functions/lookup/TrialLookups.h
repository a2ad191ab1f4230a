#pragma once
// The per-trial results of the classic lookups for a trial-vector lookup
// value: one position, or one number read at the position, per trial.

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvo {

class FunctionCall;
class Value;

// Trial positions as lookupPosition gives them: entry 0 the trial count,
// entries 1 to count the 1-based positions (0: not found).
using TrialPositions = std::vector<std::int32_t>;

// A trial vector of the positions (NaN where a trial found nothing) into
// call's scratch Value, trialCount trials when the search gave none.
void trialPositionsResult(FunctionCall& call, const TrialPositions& positions,
                          std::int32_t trialCount);

// A trial vector whose trial i holds the number at positions[i] (element(p)
// gives the element at 1-based position p, null beyond the line): a scalar
// element gives its number, a trial-vector element its own trial i, NaN
// where trial i found nothing. Any other kind records error 42 and gives
// #VALUE!; a position beyond the line gives #REF!.
void trialElementsResult(FunctionCall& call, const TrialPositions& positions,
                         std::int32_t trialCount,
                         const std::function<const Value*(std::int32_t)>& element);

// What trial i reads: nothing (found clear: NaN), or the element, null when
// the trial's position lies beyond the line.
struct TrialElement {
  bool found = false;
  const Value* element = nullptr;
};

// The same with the element chosen per trial (i from 1 to trialCount).
void trialElementsResult(FunctionCall& call, std::int32_t trialCount,
                         const std::function<TrialElement(std::int32_t)>& elementOfTrial);

}  // namespace kelvo
