#include "kelvomod/decision/structured/CubeFunctions.h"
#include "kelvomod/decision/structured/ReductionChoice.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/model/dimensions/CubePart.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/IndexSelection.h"
#include "kelvomod/runtime/RangeList.h"
#include "kelvomod/runtime/ReductionEntry.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"

#include <limits>
#include <vector>

namespace kelvo {
namespace {

// The reduction record of the call site (1-based); null out of range.
ReductionEntry* reductionAt(Context& context, std::int32_t instance) {
  if (!context.formulaTable || instance < 1) return nullptr;
  const auto& records = context.formulaTable->reductionArray;
  return static_cast<std::size_t>(instance) <= records.size() ? records[instance - 1] : nullptr;
}

// The element index the reducers take: 0-based, or -1 to aggregate.
std::int32_t reducerElementIndex(const ReductionChoice& choice) { return choice.element - 1; }

// The context's list of the reductions the structure evaluation met takes
// the record once.
void listReductionOnce(Context& context, ReductionEntry& record) {
  RangeList<ReductionEntry>* met = context.reductionRanges;
  if (!met) return;
  for (const ReductionEntry* e = met->first(); e; e = met->next())
    if (e == &record) return;
  met->append(&record);
}

// Mode 18 notes the call site: the record is listed once, takes the current
// formula's location, and its cell is noted once in the formula table.
void noteReductionSite(StructuredCall& call, ReductionEntry& record) {
  listReductionOnce(*call.context, record);
  const CellLocation* at = call.current ? call.current->value.location.get() : nullptr;
  if (!at) return;
  record.location.assign(*at);
  record.cell = static_cast<const CellRef&>(*at);
  if (call.context->formulaTable) call.context->formulaTable->recordReductionCell(record);
}

// Mode 18: the cube's dimension list without the reduced dimension (all of
// it without one), bound to the record's cube part.
Value* reducedDimensionList(StructuredCall& call, ReductionEntry& record, const Value& cube,
                            const Dimension* dim) {
  noteReductionSite(call, record);
  if (cube.kind != kind::dimensionList || !cube.payload)
    return call.failAt(kErrorReductionUse, errorvalue::value);
  const auto& list = static_cast<const DimensionListValue&>(*cube.payload);
  if (!dim)
    for (const Dimension* d : list.dimensions)
      if (d->kind == dimensionkind::parametric)
        return call.failAt(kErrorReductionUse, errorvalue::value);
  call.copyOf(cube);
  auto& remaining = static_cast<DimensionListValue&>(*call.scratch.payload);
  remaining.removeDimension(dim);
  DimensionList elements, outputs;
  for (const Dimension* d : list.dimensions)
    elements.dimensions.push_back(const_cast<Dimension*>(d));
  for (const Dimension* d : remaining.dimensions)
    outputs.dimensions.push_back(const_cast<Dimension*>(d));
  return record.cube.setDimensions(elements, &outputs) ? call.result() : call.error(errorvalue::na);
}

// Mode 6: the dimensioned array reduced in place.
Value* reducedDimArray(StructuredCall& call, ReductionEntry& record, const Value& cube,
                       const Dimension* dim, const ReductionChoice& choice) {
  call.copyOf(cube);
  auto* array = static_cast<DimArrayValue*>(call.scratch.payload.get());
  const ReductionKind kind = choice.element > 0 ? reductionkind::sum : choice.kind;
  if (!array || !array->reduceDimension(dim, kind, reducerElementIndex(choice)))
    return call.error(errorvalue::value);
  if (array->count == 1 && array->data) {
    record.number = array->data[0];
    return call.number(record.number);
  }
  return call.result();
}

// The reduction, computed with the cube's dimensions stepped through and
// put back at their current positions afterwards. In the Hessian mode each
// element value is first carried into its result's variable selection.
// During a setup evaluation in the analysis mode the computation leaves the
// thread's operation count as it found it.
bool reduceKeepingPositions(StructuredCall& call, CubePart& cube, Dimension* dim,
                            const ReductionChoice& choice) {
  const std::int32_t slot = call.slot();
  std::int32_t* operations = nullptr;
  call.context->threadState(nullptr, nullptr, nullptr, &operations);
  const bool keepCount = call.inSetup() && call.evalMode() == kind::degreeMap && operations;
  const std::int32_t savedOperations = keepCount ? *operations : 0;
  std::vector<std::int32_t> positions;
  for (const Dimension* d : cube.elementDimensions.dimensions)
    positions.push_back(d->currentIndex(slot));
  const std::int32_t element = reducerElementIndex(choice);
  const bool done =
      call.evalMode() == kind::hessian
          ? cube.reduceMapped(cube.inputSets, cube.outputSets, dim, choice.kind, element, slot)
          : cube.reduce(dim, choice.kind, element, slot);
  for (std::size_t i = 0; i < positions.size(); ++i)
    cube.elementDimensions.dimensions[i]->putIndex(positions[i], slot);
  if (keepCount) *operations = savedOperations;
  return done;
}

// The stored result handed on in the thread's mode: a node that refers to
// a stored gradient, interval gradient or degree map in the node modes, the
// result carried into the context's variable selection in the Hessian
// mode (a number needs no carrying), else a copy. During the setup
// evaluation with the cube flag set the result's decision variables are
// marked in the formula table's flag buffer.
Value* handedOnResult(StructuredCall& call, CubePart& cube, std::int32_t position) {
  Context& context = *call.context;
  const Value& stored = cube.outputValuesFor(call.slot())[position];
  IndexSelection* resultSet = position < static_cast<std::int32_t>(cube.outputSets.size())
                                  ? &cube.outputSets[position]
                                  : nullptr;
  if (call.inSetup() && context.cubeCollection) {
    if (resultSet) {
      std::vector<std::uint8_t>& flags = context.formulaTable->reductionFlags;
      const auto needed = static_cast<std::size_t>(context.decisionVariableCount) + 1;
      if (flags.size() < needed) flags.resize(needed, 0);
      resultSet->markPositions(flags);
    }
    return call.copyOf(stored);
  }
  const std::int32_t mode = call.evalMode();
  if (mode == kind::adjointNode && stored.kind == kind::gradient && stored.payload) {
    if (!call.scratch.setKind(kind::adjointNode)) return call.error(errorvalue::na);
    static_cast<AdjointNodeValue&>(*call.scratch.payload)
        .referToGradient(static_cast<const GradientValue&>(*stored.payload), &context);
    return call.result();
  }
  if (mode == kind::intervalAdjointNode && stored.kind == kind::intervalGradient &&
      stored.payload) {
    if (!call.scratch.setKind(kind::intervalAdjointNode)) return call.error(errorvalue::na);
    static_cast<IntervalAdjointNodeValue&>(*call.scratch.payload)
        .referToIntervalGradient(static_cast<const IntervalGradientValue&>(*stored.payload),
                                 &context);
    return call.result();
  }
  if (mode == kind::linearityNode && stored.kind == kind::degreeMap && stored.payload) {
    if (!call.scratch.setKind(kind::linearityNode)) return call.error(errorvalue::na);
    static_cast<LinearityNodeValue&>(*call.scratch.payload)
        .referToCoefficients(*stored.payload, &context);
    return call.result();
  }
  if (mode == kind::hessian && !isScalarNumberKind(stored.kind)) {
    if (!resultSet || !context.variableSelection ||
        !context.mapAnalysisValue(*resultSet, stored, *context.variableSelection, call.scratch))
      return call.error(errorvalue::value);
    return call.result();
  }
  return call.copyOf(stored);
}

// The record's result at the current position of the remaining
// dimensions (or the output table's row).
Value* reducedValue(StructuredCall& call, ReductionEntry& record, Dimension* dim,
                    const ReductionChoice& choice) {
  CubePart& cube = record.cube;
  const std::int32_t slot = call.slot();
  if (!reduceKeepingPositions(call, cube, dim, choice)) return call.error(errorvalue::value);
  std::int32_t position = 0;
  if (cube.outputTable) {
    position = cube.outputTable->rowOf(slot);
    if (position < 0) {
      call.scratch.setInteger(0);
      return call.result();
    }
  } else {
    position = cube.outputDimensions.linearIndex(slot);
  }
  const Value* values = cube.outputValuesFor(slot);
  if (!values || position < 0 || position >= cube.outputCount) return call.error(errorvalue::value);
  return handedOnResult(call, cube, position);
}

// While the statistics are on the reduction is not computed: the record's
// table cube is noted as used (when it has records) and its missing row as
// an empty read (the result 0); otherwise the record's stored result.
Value* recordedResult(StructuredCall& call, CubeStatistics& statistics, ReductionEntry& record) {
  const TableIndex* table = record.cube.tableIndex();
  if (table && !table->hasNoRecords()) statistics.tableCubeUsed = 1;
  if (table && table->rowOf(call.slot()) < 0) {
    statistics.emptyCellRead = 1;
    call.scratch.setInteger(0);
    return call.result();
  }
  return call.copyOf(record.value);
}

// Keeps a single number result as the record's last scalar result, one per
// combination of the dimensions the run crosses; any other result clears
// them.
void keepScalarResult(Context& context, ReductionEntry& record, const Value& out) {
  constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
  const DimensionSet& dimensions = *context.dimensions;
  const std::int32_t crossings = dimensions.usedElementCount();  // 0: too many to count
  if (record.cube.outputCount != 1 || context.runType == 6 || !isScalarNumberKind(out.kind) ||
      crossings < 1) {
    record.number = kNone;
    record.crossingResults.clear();
    return;
  }
  if (crossings == 1) {
    record.number = out.number;
    return;
  }
  std::vector<Dimension*> free;
  for (Dimension* d : dimensions.inUse.dimensions)
    if (!d->fixed) free.push_back(d);
  if (record.crossingResults.empty()) record.crossingResults.assign(crossings, kNone);
  const std::int32_t position = linearPositionOf(free, -1);
  if (position >= 0 && position < crossings) record.crossingResults[position] = out.number;
}

}  // namespace

Value* QorReduce(Value* /*result*/, std::int32_t instance, std::int32_t count, Value* args,
                 Context* context) {
  StructuredCall call(context);
  if (!context || count < 2) return call.error(errorvalue::value);
  const std::int32_t mode = call.evalMode();
  if ((mode == kind::trialVector && call.trialCount() == 2) ||
      (call.inSetup() && !context->cubeCollection))
    return call.copyOf(args[0]);

  Dimension* dim = nullptr;
  if (count > 2 && args[2].kind == kind::text) {
    dim = context->dimensions->find(args[2].text.c_str());
    if (!dim) return call.error(errorvalue::value);
    if (dim->kind == dimensionkind::parametric)
      return call.failAt(kErrorReductionUse, errorvalue::value);
  }
  ReductionChoice choice;
  if (!readReductionChoice(args[1], dim, choice))
    return call.failAt(kErrorReductionAggregation, errorvalue::value);
  ReductionEntry* record = reductionAt(*context, instance);
  if (!record) return call.failAt(kErrorReductionUse, errorvalue::na);

  if (mode == kind::dimensionList) return reducedDimensionList(call, *record, args[0], dim);
  if (mode == kind::dimArray && args[0].kind == kind::dimArray)
    return reducedDimArray(call, *record, args[0], dim, choice);
  CubeStatistics& statistics = context->dimensions->cubeStatistics;
  if (statistics.enabled) return recordedResult(call, statistics, *record);
  Value* out = reducedValue(call, *record, dim, choice);
  keepScalarResult(*context, *record, *out);
  return out;
}

}  // namespace kelvo
