#include "kelvomod/decision/structured/CubeFunctions.h"
#include "kelvomod/decision/structured/ReductionChoice.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/dimensions/CubePart.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ReductionEntry.h"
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

// Mode 18: the cube's dimension list without the reduced dimension (all of
// it without one), bound to the record's cube part.
Value* reducedDimensionList(StructuredCall& call, ReductionEntry& record, const Value& cube,
                            const Dimension* dim) {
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
// put back at their current positions afterwards.
bool reduceKeepingPositions(CubePart& cube, Dimension* dim, const ReductionChoice& choice,
                            std::int32_t slot) {
  std::vector<std::int32_t> positions;
  for (const Dimension* d : cube.elementDimensions.dimensions)
    positions.push_back(d->currentIndex(slot));
  const bool done = cube.reduce(dim, choice.kind, reducerElementIndex(choice), slot);
  for (std::size_t i = 0; i < positions.size(); ++i)
    cube.elementDimensions.dimensions[i]->putIndex(positions[i], slot);
  return done;
}

// The record's result at the current position of the remaining
// dimensions (or the output table's row).
Value* reducedValue(StructuredCall& call, ReductionEntry& record, Dimension* dim,
                    const ReductionChoice& choice) {
  CubePart& cube = record.cube;
  const std::int32_t slot = call.slot();
  if (!reduceKeepingPositions(cube, dim, choice, slot)) return call.error(errorvalue::value);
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
  return call.copyOf(values[position]);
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
  Value* out = reducedValue(call, *record, dim, choice);
  const bool scalarResult =
      record->cube.outputCount == 1 && context->runType != 6 && isScalarNumberKind(out->kind);
  record->number = scalarResult ? out->number : std::numeric_limits<double>::quiet_NaN();
  return out;
}

}  // namespace kelvo
