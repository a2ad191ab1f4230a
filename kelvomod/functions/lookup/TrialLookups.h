#pragma once
// The per-trial results of the lookups for a trial-vector lookup value, and
// the per-element results for a dimensioned one: one position, or one
// number read at the position, per trial or element.

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvo {

class FunctionCall;
class Value;

// Trial positions as lookupPosition gives them: entry 0 the trial count,
// entries 1 to count the 1-based positions (0: not found); for a
// dimensioned lookup value one position per element, from entry 0.
using TrialPositions = std::vector<std::int32_t>;

// Whether the lookup value is searched per trial (kind 5) or per element
// (kind 6).
bool searchesPerElement(const Value& lookup);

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

// A copy of the dimensioned lookup value whose element j holds its position
// (NaN where it found nothing, or where the positions hold no entry j).
void dimensionedPositionsResult(FunctionCall& call, const Value& lookup,
                                const TrialPositions& positions);
// A copy of the dimensioned lookup value whose element j holds the number
// of the element at its position (NaN where it found nothing). An element of
// a kind other than the scalar kinds records error 42 and gives #VALUE!; a
// position beyond the line gives #REF!.
void dimensionedElementsResult(FunctionCall& call, const Value& lookup,
                               const TrialPositions& positions,
                               const std::function<const Value*(std::int32_t)>& element);

// The positions, or the numbers read at them, for a lookup value searched
// per trial or per element: the trial-vector forms above with the lookup
// value's trial count, or the dimensioned forms.
void positionsPerElementResult(FunctionCall& call, const Value& lookup,
                               const TrialPositions& positions);
void elementsPerElementResult(FunctionCall& call, const Value& lookup,
                              const TrialPositions& positions,
                              const std::function<const Value*(std::int32_t)>& element);

}  // namespace kelvo
