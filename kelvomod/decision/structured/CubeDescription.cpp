/*
 * Carries out the parts of a cube evaluation that do not depend on where the cube's data come
 * from. A cube function resolves its dimensions, registers them here during setup, and then asks
 * for the structural dimension list or the dimensioned array, passing callbacks that read its own
 * data. The callbacks read at the dimensions' current positions, so building an array moves those
 * positions through the combinations and puts them back. Results and errors alike are left in the
 * scratch Value of the call.
 */
#include "kelvomod/decision/structured/CubeDescription.h"

#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/dimensions/DimIndexCursor.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/ModelElement.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/TryAllocate.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace kelvo {
namespace {

constexpr std::int32_t kMaxStructuralDimensions = 8;
constexpr std::int32_t kMaxStructuralElements = 1000000;

// The array built from n values over the list, in the scratch Value.
Value* dimArrayResult(StructuredCall& call, const DimensionList& list, std::int32_t n,
                      std::unique_ptr<double[]>& data) {
  Value& out = call.scratch;
  if (!out.setKind(kind::dimArray) || !out.payload) return call.error(errorvalue::na);
  auto& array = static_cast<DimArrayValue&>(*out.payload);
  array.owner = call.context;
  if (!array.setData(list, n, data)) return call.error(errorvalue::na);
  return call.result();
}

// Every combination of the list's dimensions, read at the cube's current
// position. The dimensions are back at their positions afterwards.
Value* visitCombinations(StructuredCall& call, const DimensionList& list,
                         const std::function<double()>& valueAtCurrent) {
  const std::int32_t slot = call.slot();
  const std::int32_t n = list.freeElementCount(slot);
  // An empty set of combinations and a failed allocation take the same way out, before any
  // dimension has been moved.
  std::unique_ptr<double[]> data =
      n > 0 ? tryAllocateArray<double>(static_cast<std::size_t>(n)) : nullptr;
  if (!data) return call.error(errorvalue::na);
  // Taken before the cursor starts, since valueAtCurrent works by moving the dimensions themselves
  // and the formula goes on using their positions.
  std::vector<std::int32_t> saved;
  for (Dimension* d : list.dimensions) saved.push_back(d->currentIndex(slot));
  DimIndexCursor cursor;
  cursor.init(list, slot, -1);
  std::int32_t k = 0;
  // At least one read is right because n is above 0 here. Testing k < n first keeps writes inside
  // the buffer and leaves the cursor alone once the last element is filled.
  do {
    data[k++] = valueAtCurrent();
  } while (k < n && cursor.advance(slot));
  cursor.destroy();
  for (std::size_t i = 0; i < saved.size(); ++i) list.dimensions[i]->putIndex(saved[i], slot);
  return dimArrayResult(call, list, n, data);
}

}  // namespace

FormulaEntry* currentFormulaEntry(Context& context) {
  std::int32_t* mode = nullptr;
  std::int32_t* index = nullptr;
  context.threadState(&mode, &index);
  // The index must be available as well as the table; either one missing means there is no current
  // entry.
  return context.formulaTable && index ? context.formulaTable->find(*index) : nullptr;
}

void registerCubeDimensions(StructuredCall& call, const DimensionList& dims) {
  // Callers may call this in any evaluation: outside setup, or with trials, it does nothing.
  if (!call.context || !call.inSetup() || call.trialCount() != 0) return;
  Context& context = *call.context;
  FormulaEntry* entry = currentFormulaEntry(context);
  // The dimension set learns of the use even when no formula entry is there to hold it.
  for (Dimension* d : dims.dimensions) {
    context.dimensions->noteDimensionUse(d, context.runType);
    if (entry) entry->noteDependence(d, context.runType);
  }
  if (entry) entry->flags |= entryflag::cube;
}

Value* structuralDimensionList(StructuredCall& call, const DimensionList& dims) {
  DimensionList structural;
  for (Dimension* d : dims.dimensions)
    if (d->kind == dimensionkind::structural) structural.dimensions.push_back(d);
  if (structural.dimensions.size() > kMaxStructuralDimensions)
    return call.failAt(kErrorTooManyCubeDimensions, errorvalue::na);
  // Fixed dimensions stay in the list but do not multiply the product. Free counts of 100, 100 and
  // 100 give exactly 1,000,000 and pass; 101, 100 and 100 give 1,010,000 and fail.
  std::int32_t product = 1;
  for (Dimension* d : structural.dimensions)
    if (!d->isFixed(call.slot()) && !multiplyElementCounts(product, d->count, product))
      return call.failAt(kErrorTooManyCubeElements, errorvalue::na);
  if (product > kMaxStructuralElements)
    return call.failAt(kErrorTooManyCubeElements, errorvalue::na);
  Value& out = call.scratch;
  if (!out.setKind(kind::dimensionList) || !out.payload) return call.error(errorvalue::na);
  auto& list = static_cast<DimensionListValue&>(*out.payload);
  list.dimensions.assign(structural.dimensions.begin(), structural.dimensions.end());
  return call.result();
}

double cubeNumberOf(const Value& element, std::int32_t slot) {
  // A bound element is read through its binding for the slot, not from its own number, so threads
  // with different slots can see different values.
  if (element.bindingRoleIs(1)) {
    double number = element.binding->currentValueFor(slot);
    if (element.context && element.context->model.made())
      element.context->model->parameterValueAt(element.binding->elementIndex, number, slot);
    return number;
  }
  return isScalarNumberKind(element.kind) ? element.number
                                          : std::numeric_limits<double>::quiet_NaN();
}

Value* dimensionedCube(StructuredCall& call, const DimensionList& dims,
                       const std::function<double()>& valueAtCurrent,
                       const std::function<bool(std::vector<double>&)>* allValues) {
  // A null result means "not applicable here" and differs from an error, which comes back as a
  // Value; callers must test for null before they return it.
  Context& context = *call.context;
  const bool structuralOn = context.structuralDimensionsActive;
  std::int32_t parametric = 0, structural = 0;
  dims.countByKind(context.runType, parametric, structural);
  const auto dimensionCount = static_cast<std::int32_t>(dims.dimensions.size());

  // The shortcut needs every dimension to be structural, because allValues delivers the whole cube
  // without regard to positions. With even one other dimension the combinations have to be
  // visited.
  if (allValues && structuralOn && structural == dimensionCount) {
    std::vector<double> values;
    if (!(*allValues)(values)) return call.error(errorvalue::na);
    const auto n = static_cast<std::int32_t>(values.size());
    std::unique_ptr<double[]> data = tryAllocateArray<double>(values.size());
    if (!data) return call.error(errorvalue::na);
    std::copy(values.begin(), values.end(), data.get());
    return dimArrayResult(call, dims, n, data);
  }
  DimensionList list;
  // In a mixed cube only the structural dimensions are visited; the others stay at their current
  // positions, so the array is a slice through them.
  if (structural > 0 && structuralOn) {
    for (Dimension* d : dims.dimensions)
      if (d->kind == dimensionkind::structural) list.dimensions.push_back(d);
  } else if (parametric > 0 && !structuralOn) {
    for (Dimension* d : dims.dimensions)
      if (d->kind == dimensionkind::parametric && !d->isExcludedFor(context.runType) &&
          !d->isFixed(call.slot()))
        list.dimensions.push_back(d);
  } else {
    return nullptr;
  }
  return visitCombinations(call, list, valueAtCurrent);
}

}  // namespace kelvo
