// VAR, VARP, VARA, VARPA and the standard deviations built on them.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/TakenValues.h"
#include "kelvomod/functions/statistics/ValueVariance.h"

namespace kelvo {
namespace {

// Selects whether spreadOf returns the variance itself or its square root.
enum class Spread { variance, standardDeviation };

// Collects the values that rule and skip let in, then has them measured. The count tested here is
// that of the arguments, not of the values found in them: arguments that hold too few values pass
// this test and are refused later by varianceOfValues.
Value* spreadOf(std::int32_t count, const Value* args, Context* ctx, InclusionRule rule,
                AggregateSkipFlags skip, VarianceKind how, Spread spread) {
  FunctionCall call(ctx);
  if (count <= 0) return call.error(errorvalue::div0);
  const TakenValues taken(call.context, count, args, rule, skip);
  return spread == Spread::variance ? varianceOfValues(call, taken.values(), how)
                                    : standardDeviationOfValues(call, taken.values(), how);
}

}  // namespace

// Divides by n - 1: the values 1, 2, 3, 4 have squared deviations of 2.25 + 0.25 + 0.25 + 2.25 = 5
// and give 5 / 3, about 1.667.
Value* fnVAR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip) {
  return spreadOf(count, args, ctx, InclusionRule::numbers, skip, VarianceKind::sample,
                  Spread::variance);
}

// Divides by n, so 1, 2, 3, 4 give 5 / 4 = 1.25, and one number is enough.
Value* fnVARP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
              AggregateSkipFlags skip) {
  return spreadOf(count, args, ctx, InclusionRule::numbers, skip, VarianceKind::population,
                  Spread::variance);
}

// Collects by the allValues rule and takes no skip flags from the caller, hence the 0.
Value* fnVARA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return spreadOf(count, args, ctx, InclusionRule::allValues, 0, VarianceKind::sample,
                  Spread::variance);
}

Value* fnVARPA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return spreadOf(count, args, ctx, InclusionRule::allValues, 0, VarianceKind::population,
                  Spread::variance);
}

// The root of what fnVAR computes: 1, 2, 3, 4 give about 1.291.
Value* fnSTDEV(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
               AggregateSkipFlags skip) {
  return spreadOf(count, args, ctx, InclusionRule::numbers, skip, VarianceKind::sample,
                  Spread::standardDeviation);
}

// The root of what fnVARP computes: 1, 2, 3, 4 give about 1.118.
Value* fnSTDEVP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                AggregateSkipFlags skip) {
  return spreadOf(count, args, ctx, InclusionRule::numbers, skip, VarianceKind::population,
                  Spread::standardDeviation);
}

Value* fnSTDEVA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return spreadOf(count, args, ctx, InclusionRule::allValues, 0, VarianceKind::sample,
                  Spread::standardDeviation);
}

// With the divisor n, a single taken value suffices, where fnSTDEVA needs two.
Value* fnSTDEVPA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return spreadOf(count, args, ctx, InclusionRule::allValues, 0, VarianceKind::population,
                  Spread::standardDeviation);
}

}  // namespace kelvo
