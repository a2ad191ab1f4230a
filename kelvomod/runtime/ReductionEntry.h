#pragma once
// The record that a call of a statistic or reduction function keeps for its
// simulation and cube results. The formula table creates it when the
// compiler registers such a call; the model reader's reductions and the
// uncertainty functions fill it; a cube formula keeps its cube part here.

#include "kelvomod/model/dimensions/CubePart.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace kelvo {

class Context;
class Symbol;
class Dimension;

struct ReductionEntry {
  // An empty entry of the call: both values bound to the context, number
  // NaN, index -1.
  ReductionEntry(Context* context, std::int32_t code, Symbol* callSymbol);
  ReductionEntry(const ReductionEntry&) = delete;
  ReductionEntry& operator=(const ReductionEntry&) = delete;

  // Frees the per-run data: the per-thread values and the trial lists.
  void releaseRunData();
  // The entry's value of the thread slot (-1, or a slot without values of
  // its own: the single-threaded value).
  Value& valueForSlot(std::int32_t slot);

  CellLocation location;
  Value value;
  Value secondValue;
  Context* context;
  std::int32_t code;       // the call's sequence number
  CellRef cell;
  double number = std::numeric_limits<double>::quiet_NaN();
  Symbol* callSymbol;
  Symbol* secondSymbol = nullptr;
  std::vector<Dimension*> dimensions;  // the dimensions the reduction steps through
  std::int32_t index = -1;
  std::int32_t firstCount = 0;   // values of each array of the first trial list
  std::int32_t secondCount = 0;  // values of each array of the second trial list
  // Per worker-thread slot: two values each.
  std::array<std::unique_ptr<Value[]>, 2> slotValues;
  std::array<std::vector<std::unique_ptr<Value[]>>, 2> trialLists;
  // Values by position, firstCount and secondCount of them.
  std::array<std::unique_ptr<Value[]>, 2> positionValues;
  // The cube data and reductions of a cube formula's entry.
  CubePart cube;
  // A cube reduction's scalar result per combination of the dimensions the
  // run crosses (first fastest, fixed ones left out); empty when there is
  // none.
  std::vector<double> crossingResults;
};

}  // namespace kelvo
