// Which decision variables each reduction result depends on: the union of
// the dependency sets of the element values it is made from.

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/model/dimensions/CubePart.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>

namespace kelvo {

namespace {

// A flag buffer of positions 1..n into which dependency sets are merged.
class DependencyUnion {
 public:
  // A negative n counts as 0. The extra flag at index 0 lets positions from 1 serve as indexes
  // directly.
  explicit DependencyUnion(std::int32_t n)
      : n_(std::max(n, 0)), flags_(static_cast<std::size_t>(n_) + 1) {}

  void clear() { std::fill(flags_.begin(), flags_.end(), 0); }
  // Flags every position the set holds (positions beyond n are passed over).
  void add(const IndexSelection& set) {
    // A dense set stands for the positions 1 to denseCount without listing them: denseCount 5 with
    // n 3 sets the flags 1 to 3.
    if (set.denseCount > 0) {
      std::fill(flags_.begin() + 1, flags_.begin() + 1 + std::min(set.denseCount, n_), 1);
      return;
    }
    // The listed positions start at entry 1 as well; the walk stops at listedCount or at the end
    // of the vector, whichever comes first.
    for (std::int32_t k = 1;
         k <= set.listedCount && static_cast<std::size_t>(k) < set.positions.size(); ++k) {
      const std::int32_t p = set.positions[static_cast<std::size_t>(k)];
      if (p >= 1 && p <= n_) flags_[static_cast<std::size_t>(p)] = 1;
    }
  }
  void addAt(const std::vector<IndexSelection>& sets, std::int32_t i) {
    // An index outside the sets adds nothing, so a table combination without a record can be
    // passed in as its negative row.
    if (i >= 0 && static_cast<std::size_t>(i) < sets.size()) add(sets[static_cast<std::size_t>(i)]);
  }
  // The union into sets[i] (an empty union leaves the set empty).
  void storeAt(std::vector<IndexSelection>& sets, std::int32_t i) const {
    if (i >= 0 && static_cast<std::size_t>(i) < sets.size())
      sets[static_cast<std::size_t>(i)].setFromFlags(n_, flags_);
  }

 private:
  std::int32_t n_;
  std::vector<std::uint8_t> flags_;
};

}  // namespace

// Mirrors the walks of the value reductions on slot -1, but merges index sets instead of values.
// The kind, dimension and element are recorded on the way, where reductionRecorded reads the kind
// and element.
bool CubePart::reduceDependencies(Dimension* dim, ReductionKind kind, std::int32_t element) {
  // Having nothing to collect is a success, not a failure.
  if (!context || !context->dependencyAnalysis || !context->evaluator ||
      !context->evaluator->collectingDependencies(-1) || isReduced(-1))
    return true;
  recordedKind = kind;
  std::int32_t p = -1;
  if (dim) {
    p = positionOf(*dim);
    if (p < 0 || dim->kind == dimensionkind::trialVector) return false;
    recordedPosition = p;
    if (element >= 0 && element < dim->count) recordedElement = element;
  }
  // The union covers all elements of the dimension even when one element is asked for; element is
  // only recorded above.
  DependencyUnion merged(context->decisionVariableCount);
  if (!dim) {
    if (outputSets.empty() || outputCount != 1) return false;
    for (std::int32_t i = 0; i < inputCount; ++i) merged.addAt(inputSets, i);
    merged.storeAt(outputSets, 0);
    return true;
  }
  if (inputTable) {
    if (!outputTable) return false;
    DimensionList outputs;
    outputs.dimensions = outputTable->dimensions;
    DimIndexCursor walk;
    walk.init(outputs, -1, -1);
    for (const auto& [position, output] : outputTable->records) {
      // Puts the record's combination into the current indexes of the output dimensions; with the
      // index of dim set below, rowOf(-1) then finds the input record.
      walk.setFromLinear(position, -1);
      merged.clear();
      for (std::int32_t k = 0; k < dim->count; ++k) {
        dim->putIndex(k, -1);
        merged.addAt(inputSets, inputTable->rowOf(-1));
      }
      dim->putIndex(0, -1);
      merged.storeAt(outputSets, output);
    }
    return true;
  }
  // With 12 inputs and a dimension of 3 elements there must be 4 outputs.
  if (dim->count <= 0 || inputCount / dim->count != outputCount) return false;
  DimIndexCursor walk;
  walk.init(elementDimensions, -1, p);
  do {
    merged.clear();
    do merged.addAt(inputSets, walk.linearIndex(-1));
    while (walk.advanceOne(p, -1));
    // The output position comes from the current indexes that walk has set, not from a running
    // count as in reduceAlong.
    merged.storeAt(outputSets, outputDimensions.linearIndex(-1));
  } while (walk.advance(-1));
  walk.clearFixed(-1);
  return true;
}

}  // namespace kelvo
