#pragma once
// The cube part of a reduction entry: a cube is a formula whose value is an
// array of element values over a list of dimensions (one value per
// combination of elements, or, for a table cube, one per record of a
// table). A reduction collapses one dimension: for every combination of the
// other dimensions it aggregates the values along the reduced one, or picks
// the value at one of its elements; without a dimension the whole cube
// collapses into one value.
//
// The cube functions give the part its dimensions (setDimensions), its
// input values, tables and dependency sets; the reductions fill the output
// values. Value state exists for the single-threaded state (slot -1) and
// per thread slot; a slot without state of its own uses the single state.
// Every reduction reports failure by its result only.

#include "kelvomod/model/dimensions/DimIndexCursor.h"
#include "kelvomod/model/dimensions/DimensionList.h"
#include "kelvomod/model/dimensions/ReductionKind.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class Context;
class Dimension;
class TableIndex;

class CubePart {
 public:
  // Element dimensions of a cube, and the number of combinations of its
  // free ones.
  static constexpr std::size_t kMaxDimensions = 8;
  static constexpr std::int64_t kMaxElements = 1000000;

  // No dimensions (resetDimensions), no values, tables or sets; nothing
  // recorded (kind 0, element -1).
  explicit CubePart(Context* context);
  CubePart(const CubePart&) = delete;
  CubePart& operator=(const CubePart&) = delete;

  // --- Accessors ----------------------------------------------------------
  Value* inputValuesFor(std::int32_t slot) const;
  Value* outputValuesFor(std::int32_t slot) const;
  TableIndex* tableIndex() const { return inputTable; }
  bool isReduced(std::int32_t slot) const;
  void setReduced(bool on, std::int32_t slot);
  // False while the context's dependency analysis is on; otherwise whether
  // the last analysis pass recorded an aggregation (sum, average, maximum,
  // minimum) or a picked element.
  bool reductionRecorded() const;

  // --- Set-up ---------------------------------------------------------------
  // No element or output dimensions; the cursor runs over the empty list.
  void resetDimensions();
  // Error 107 for 9 or more element dimensions, 108 for more than 1,000,000
  // combinations of the free ones (both at the context's current symbol,
  // the part unchanged); otherwise the cursor runs over a copy of elements
  // and, when given, outputs become the output dimensions.
  bool setDimensions(const DimensionList& elements, const DimensionList* outputs);

  // --- Reductions (dim null: the whole cube; element < 0: aggregate) ------
  // Once the part is reduced for the slot, each returns true at once.
  bool reduce(Dimension* dim, ReductionKind kind, std::int32_t element, std::int32_t slot);
  // The whole cube into outputValues[0].
  bool reduceAll(ReductionKind kind, std::int32_t element, std::int32_t slot);
  // A table cube: one result per record of the output table; records that
  // are missing along the reduced dimension do not count.
  bool reduceTable(Dimension* dim, ReductionKind kind, std::int32_t element, std::int32_t slot);
  // The same in the Hessian evaluation mode: each element value is first
  // mapped from its own variable set into the result's
  // (Context::mapAnalysisValue); a mapping that fails ends with false.
  // Without dim the whole cube is reduced for the single-threaded state.
  bool reduceMapped(std::vector<IndexSelection>& inSets, std::vector<IndexSelection>& outSets,
                    Dimension* dim, ReductionKind kind, std::int32_t element, std::int32_t slot);
  bool reduceAllMapped(std::vector<IndexSelection>& inSets, std::vector<IndexSelection>& outSets,
                       ReductionKind kind, std::int32_t element, std::int32_t slot);
  bool reduceTableMapped(std::vector<IndexSelection>& inSets, std::vector<IndexSelection>& outSets,
                         Dimension* dim, ReductionKind kind, std::int32_t element,
                         std::int32_t slot);
  // In a dependency-analysis run (single-threaded, while the evaluator
  // collects dependencies and the part is not reduced): each result's
  // decision variables, the union over the whole reduced dimension of its
  // elements' sets (a picked element does not narrow it). True when there
  // is nothing to do.
  bool reduceDependencies(Dimension* dim, ReductionKind kind, std::int32_t element);

  // --- Data ---------------------------------------------------------------
  Context* context;
  std::uint8_t reduced = 0;
  std::vector<std::uint8_t> reducedPerThread;
  // inputCount element values (by linear position, or by table row) and
  // outputCount results; the per-thread arrays are indexed by slot.
  std::unique_ptr<Value[]> inputValues;
  std::unique_ptr<Value[]> outputValues;
  std::vector<std::unique_ptr<Value[]>> inputValuesPerThread;
  std::vector<std::unique_ptr<Value[]>> outputValuesPerThread;
  TableIndex* inputTable = nullptr;   // a table cube's records; not owned
  TableIndex* outputTable = nullptr;  // output combination -> output slot; not owned
  DimensionList elementDimensions;
  DimIndexCursor cursor;  // over elementDimensions, slot -1, none fixed
  ReductionKind recordedKind = 0;
  DimensionList outputDimensions;
  std::int32_t recordedElement = -1;
  std::int32_t recordedPosition = 0;
  std::int32_t inputCount = 0;
  std::int32_t outputCount = 0;
  std::vector<IndexSelection> inputSets;   // inputCount, or empty
  std::vector<IndexSelection> outputSets;  // outputCount, or empty

 private:
  // The sets of a mapped reduction; null for a plain one.
  struct Mapping {
    std::vector<IndexSelection>& inSets;
    std::vector<IndexSelection>& outSets;
  };
  // Where the values of one result come from.
  class ResultBuilder;

  bool reduceAlong(const Mapping* mapping, Dimension* dim, ReductionKind kind, std::int32_t element,
                   std::int32_t slot);
  bool reduceWhole(const Mapping* mapping, ReductionKind kind, std::int32_t element,
                   std::int32_t slot);
  bool reduceRecords(const Mapping* mapping, Dimension* dim, ReductionKind kind,
                     std::int32_t element, std::int32_t slot);
  // Position of the dimension with dim's id in elementDimensions; -1 when
  // none has it.
  std::int32_t positionOf(const Dimension& dim) const;
};

}  // namespace kelvo
