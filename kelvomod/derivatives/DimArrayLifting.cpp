/*
 * Applies a calculation defined on plain numbers to arguments that are dimensioned arrays, once
 * for each combination of positions in the union of their dimensions. A first pass collects the
 * arrays and merges their dimensions; strides are worked out only afterwards, when the union is
 * complete. Each step then writes the current numbers into the scratch arguments and calls
 * element, which supplies one result element. The result Value changes only after the last step
 * has succeeded.
 */
#include "kelvomod/derivatives/DimArrayLifting.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TryAllocate.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <vector>

namespace kelvo {
namespace {

// A dimensioned argument (or array element) and where its number goes.
struct LiftedOperand {
  // Points into the caller's arguments, which must stay unchanged during the walk; target is the
  // matching scratch Value, overwritten at every step.
  const DimArrayValue* array;
  Value* target;
  std::vector<std::int64_t> stride;  // per collected dimension; 0 where it lacks one
};

const DimArrayValue* usableDimArray(const Value& v) {
  if (v.kind != kind::dimArray || !v.payload) return nullptr;
  const auto* a = static_cast<const DimArrayValue*>(v.payload.get());
  return a->isUsable() ? a : nullptr;
}

// Calls visit(array, target) for each dimensioned argument and each
// dimensioned element of an array argument, in argument order.
template <class Visit>
void forEachDimensioned(std::int32_t count, const Value* args, Value* scratch, Visit visit) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (const DimArrayValue* a = usableDimArray(args[i])) visit(*a, scratch[i]);
    // Elements of an array argument are visited only where scratch holds an array too, and only
    // over the rows and columns both have.
    if (args[i].kind != kind::array || !args[i].array || !scratch[i].array) continue;
    const ValueArray& source = *args[i].array;
    ValueArray& target = *scratch[i].array;
    for (std::int32_t r = 0; r < source.rows && r < target.rows; ++r)
      for (std::int32_t c = 0; c < source.columns && c < target.columns; ++c)
        if (const DimArrayValue* a = usableDimArray(source.at(r, c))) visit(*a, target.at(r, c));
  }
}

}  // namespace

bool walkDimensionCombinations(
    Context& context, std::int32_t count, const Value* args, Value* scratch,
    std::int32_t threadSlot, Value& result,
    const std::function<bool(std::int32_t step, double& value)>& element) {
  DimensionList all;
  std::vector<LiftedOperand> operands;
  forEachDimensioned(count, args, scratch, [&](const DimArrayValue& a, Value& target) {
    all.mergeById(a.dimensions);
    operands.push_back({&a, &target, {}});
  });
  const std::vector<Dimension*>& dims = all.dimensions;
  // Without any dimensioned argument the union is empty and n stays 1, so element is called once.
  std::int32_t n = 1;
  bool fits = true;
  for (const Dimension* d : dims)
    fits = fits && multiplyElementCounts(n, d->countFor(threadSlot), n);
  std::unique_ptr<double[]> data;
  if (fits && n > 0) data = tryAllocateArray<double>(static_cast<std::size_t>(n));
  if (!data) {
    context.setError(kErrorNotEnoughMemory);
    return false;
  }
  for (LiftedOperand& o : operands) {
    std::int64_t step = 1;
    std::vector<std::int64_t> own(dims.size(), 0);
    for (const Dimension* d : o.array->dimensions.dimensions) {
      for (std::size_t j = 0; j < dims.size(); ++j)
        if (dims[j]->id == d->id && own[j] == 0) own[j] = step;
      step *= d->countFor(threadSlot);
    }
    o.stride = std::move(own);
  }
  std::vector<std::int32_t> position(dims.size(), 0);
  for (std::int32_t step = 1; step <= n; ++step) {
    for (const LiftedOperand& o : operands) {
      std::int64_t at = 0;
      for (std::size_t j = 0; j < dims.size(); ++j) at += o.stride[j] * position[j];
      // An array with fewer elements than its dimensions call for gives NaN at the missing
      // positions instead of stopping the walk.
      o.target->setNumber(at < o.array->count ? o.array->data[static_cast<std::size_t>(at)] : kNaN);
    }
    // Steps are passed on from 1, while data counts from 0. A false from element ends the walk and
    // drops the elements gathered so far.
    if (!element(step, data[static_cast<std::size_t>(step - 1)])) return false;
    for (std::size_t j = 0; j < dims.size(); ++j) {
      // The first dimension moves fastest; a dimension that reaches its size returns to 0 and
      // carries into the next.
      if (++position[j] < dims[j]->countFor(threadSlot)) break;
      position[j] = 0;
    }
  }
  if (!result.setKind(kind::dimArray) || !result.payload) return false;
  auto& r = static_cast<DimArrayValue&>(*result.payload);
  if (!r.owner) r.owner = &context;
  return r.setData(all, n, data);
}

}  // namespace kelvo
