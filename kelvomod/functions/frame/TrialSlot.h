#pragma once
// Where the calling thread stands in a simulation, as the uncertainty and
// random functions read it: its slot, the trials it evaluates at once and
// the formula entry it evaluates.

#include <cstdint>

namespace kelvo {

class Context;
class VectorValue;
struct FormulaEntry;

struct TrialSlot {
  std::int32_t slot = -1;  // -1: the single-thread members
  // Trials evaluated at once: 0 when no simulation is under way (no
  // simulation record and a trial dimension of one element).
  std::int32_t trialCount = 0;
  std::int32_t trialOffset = 0;   // added to the trial number j to index prepared uniforms
  std::int32_t trialIndex = 0;    // the trial of a single evaluation (1-based; 0 in a pass)
  FormulaEntry* entry = nullptr;  // the formula entry being evaluated, when asked for
};

// The calling thread's slot; the formula entry only when withEntry is set.
TrialSlot currentTrialSlot(Context& context, bool withEntry);

// Whether a trial-vector argument serves a call of `count` trials: it
// holds exactly `count` elements when count is above 1, else at least one.
bool trialVectorFits(const VectorValue& trials, std::int32_t count);

}  // namespace kelvo
