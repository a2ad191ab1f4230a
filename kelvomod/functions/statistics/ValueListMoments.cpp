/*
 * Computes the mean and the two standard deviations of a value list by first checking that it is
 * long enough, then doing the arithmetic through a FunctionCall. A list that is too short sets
 * flag and returns the number 0 before anything is summed, so a caller has to read flag to tell
 * that 0 from a real one. The deviations go through listDeviation, which passes pointers to the
 * elements on to standardDeviationOfValues.
 */
#include "kelvomod/functions/statistics/ValueListMoments.h"

#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/ValueVariance.h"
#include "kelvomod/runtime/RuntimeOperators.h"

namespace kelvo {
namespace {

// The standard deviation of at least least values, else too short.
Value* listDeviation(const ValueList& values, std::int32_t& flag, Context* ctx,
                     VarianceKind how) {
  FunctionCall call(ctx);
  const std::int32_t least = how == VarianceKind::sample ? 2 : 1;
  flag = valueCount(values) < least ? 1 : 0;
  if (flag) return call.number(0);
  return standardDeviationOfValues(call, listedValuePointers(values), how);
}

}  // namespace

// Index 0 is skipped, as the elements start at 1. The pointers refer into values itself, so they
// hold only while that list lives unchanged.
std::vector<const Value*> listedValuePointers(const ValueList& values) {
  std::vector<const Value*> pointers;
  for (std::size_t k = 1; k < values.size(); ++k) pointers.push_back(&values[k]);
  return pointers;
}

Value* meanOfValues(const ValueList& values, std::int32_t& flag, Context* ctx) {
  FunctionCall call(ctx);
  const std::int32_t n = valueCount(values);
  flag = n == 0 ? 1 : 0;
  if (flag) return call.number(0);
  RunningTotal sum(call.context, Accumulation::sum);
  for (std::size_t k = 1; k < values.size(); ++k) sum.combine(values[k]);
  return call.copyOf(divide(sum.value(), static_cast<double>(n)));
}

Value* stdevSOfValues(const ValueList& values, std::int32_t& flag, Context* ctx) {
  return listDeviation(values, flag, ctx, VarianceKind::sample);
}

Value* stdevPOfValues(const ValueList& values, std::int32_t& flag, Context* ctx) {
  return listDeviation(values, flag, ctx, VarianceKind::population);
}

}  // namespace kelvo
