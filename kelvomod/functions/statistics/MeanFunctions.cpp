// AVERAGE, AVERAGEA, AVEDEV, DEVSQ, GEOMEAN and HARMEAN.
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/math/SignFunctions.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/TakenValues.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"

namespace kelvo {
namespace {

// The sum of the taken values divided by their count; #DIV/0! for none.
Value* meanOfTaken(FunctionCall& call, const std::vector<const Value*>& values) {
  // The size is the divisor below, so an empty list has to be answered before the division.
  if (values.empty()) return call.error(errorvalue::div0);
  RunningTotal sum(call.context, Accumulation::sum);
  for (const Value* v : values) sum.combine(*v);
  return call.copyOf(divide(sum.value(), static_cast<double>(values.size())));
}

// AVERAGE and AVERAGEA differ only in the inclusion rule and skip flags passed here. TakenValues
// does the selection, and taken stays in scope while its list of pointers is read.
Value* averageOf(std::int32_t count, const Value* args, Context* ctx, InclusionRule rule,
                 AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  if (count <= 0) return call.error(errorvalue::div0);
  const TakenValues taken(call.context, count, args, rule, skip);
  return meanOfTaken(call, taken.values());
}

// Adds measure(value - mean) of every value (at least one) into total.
template <class Measure>
void addDeviations(FunctionCall& call, const std::vector<const Value*>& values, Measure measure,
                   RunningTotal& total) {
  // The mean needs the whole list, so the values are walked twice: once for the mean and once for
  // the deviations. It is held in its own Intermediate because the loop goes on to produce further
  // results.
  Intermediate mean(call.context, *meanOfTaken(call, values));
  for (const Value* v : values) {
    Intermediate deviation(call.context, subtract(*v, mean));
    // The measure gets a pointer to this step's own deviation, not to the caller's argument.
    Intermediate measured(call.context, *measure(&deviation));
    total.combine(measured);
  }
}

}  // namespace

Value* fnAVERAGE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                 AggregateSkipFlags skip) {
  return averageOf(count, args, ctx, InclusionRule::numbers, skip);
}

Value* fnAVERAGEA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return averageOf(count, args, ctx, InclusionRule::allValues, 0);
}

// For 1, 2 and 6 the mean is 3, the absolute deviations 2, 1 and 3 add up to 6, and 6 / 3 gives 2.
Value* fnAVEDEV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count <= 0) return call.error(errorvalue::div0);
  const TakenValues taken(call.context, count, args, InclusionRule::numbers, 0);
  if (taken.values().empty()) return call.error(errorvalue::div0);
  RunningTotal total(call.context, Accumulation::sum);
  addDeviations(call, taken.values(), [](Value* d) { return fnABS(nullptr, d); }, total);
  return call.copyOf(divide(total.value(), static_cast<double>(taken.values().size())));
}

Value* fnDEVSQ(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count <= 0) return call.error(errorvalue::num);
  const TakenValues taken(call.context, count, args, InclusionRule::numbers, 0);
  // With no values addDeviations would add nothing and the untouched total would be returned, so
  // the empty case is answered here, with #NUM! where AVEDEV gives #DIV/0!.
  if (taken.values().empty()) return call.error(errorvalue::num);
  RunningTotal total(call.context, Accumulation::sum);
  // Squares replace the absolute values of AVEDEV and the total is not divided: 1, 2 and 6 give 4
  // + 1 + 9 = 14.
  addDeviations(call, taken.values(), [](Value* d) { return squareValue(nullptr, d); }, total);
  return call.copyOf(total.value());
}

// Averages the logarithms and raises e to that mean, which avoids a product that could overflow.
// For 2 and 8 the logarithms add up to about 2.773, half of that is 1.386, and the result is 4.
Value* fnGEOMEAN(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count <= 0) return call.error(errorvalue::div0);
  // The count is read before any argument is collected, so the comparison at the end also covers
  // errors recorded during collection. Without a context there is no count and that check is
  // skipped.
  const std::int32_t errorsBefore = call.context ? call.context->threadErrorCount() : 0;
  const TakenValues taken(call.context, count, args, InclusionRule::numbers, 0);
  if (taken.values().empty()) return call.error(errorvalue::div0);
  Value sum(call.context);
  sum.setNumber(0);
  for (const Value* v : taken.values()) {
    // The cast is needed because fnLN takes a non-const pointer; the code relies on fnLN leaving
    // the argument unchanged.
    Intermediate logarithm(call.context, *fnLN(nullptr, const_cast<Value*>(v)));
    sum.assign(add(logarithm, sum));
  }
  Intermediate mean(call.context, divide(sum, static_cast<double>(taken.values().size())));
  Intermediate geometric(call.context, *fnEXP(nullptr, &mean));
  // Only errors that this call recorded (a logarithm's domain) turn into #NUM!.
  if (call.context && call.context->threadErrorCount() > errorsBefore)
    return call.error(errorvalue::num);
  return call.copyOf(geometric);
}

// Divides the count by the sum of reciprocals. For 2 and 6 the sum is 1/2 + 1/6 = 2/3, and 2
// divided by that gives 3.
Value* fnHARMEAN(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count <= 0) return call.error(errorvalue::na);
  const TakenValues taken(call.context, count, args, InclusionRule::numbers, 0);
  if (taken.values().empty()) return call.error(errorvalue::na);
  RunningTotal sum(call.context, Accumulation::sum);
  for (const Value* v : taken.values()) {
    Intermediate reciprocal(call.context, divide(1.0, *v));
    sum.combine(reciprocal);
  }
  Intermediate harmonic(call.context,
                        divide(static_cast<double>(taken.values().size()), sum.value()));
  // A zero argument, or reciprocals that cancel as for 1 and -1, leads to a division by zero,
  // which is reported as #NUM!. Other errors pass through unchanged.
  if (harmonic.kind == kind::error && errorValueFromNumber(harmonic.number) == errorvalue::div0)
    return call.error(errorvalue::num);
  return call.copyOf(harmonic);
}

}  // namespace kelvo
