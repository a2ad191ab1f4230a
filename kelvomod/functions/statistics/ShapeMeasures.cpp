// KURT, SKEW and SKEW.P: the standardised fourth and third moments of the
// values of all arguments.
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/arguments/ValueCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/ValueListMoments.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/RelationCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"

namespace kelvo {
namespace {

enum class Deviation { sample, population };

// The list of all arguments' values, and its mean and deviation s; the
// error result (in the scratch Value) when the list cannot be built, has
// fewer than least values or no spread.
struct MomentFrame {
  explicit MomentFrame(Context* ctx) : mean(ctx), deviation(ctx) {}
  ValueList values;
  double n = 0;
  Value mean;
  Value deviation;
};

// Fills the frame; false when the function's result is already in the
// call's scratch Value.
bool openMoments(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t least,
                 Deviation how, MomentFrame& frame) {
  ValueLists lists;
  const Value* status = collectValuesPerArgument(count, args, 0, lists, call.context);
  if (status->kind == kind::error) return false;
  concatValueLists(lists, frame.values);
  const std::int32_t n = valueCount(frame.values);
  frame.n = n;
  if (n < least) {
    call.error(errorvalue::div0);
    return false;
  }
  std::int32_t flag = 0;
  frame.deviation.assign(how == Deviation::sample
                             ? *stdevSOfValues(frame.values, flag, call.context)
                             : *stdevPOfValues(frame.values, flag, call.context));
  frame.mean.assign(*meanOfValues(frame.values, flag, call.context));
  if (frame.deviation.compareWithNumber(0, relation::equal)) {
    call.error(errorvalue::div0);
    return false;
  }
  if (frame.deviation.kind == kind::trialVector &&
      frame.deviation.testSamples(0, relation::equal)) {
    if (call.context) call.context->setError(kErrorVectorEvaluation);
    call.error(errorvalue::div0);
    return false;
  }
  return true;
}

// The sum over the values of ((x - mean) / s) ^ power.
void addStandardisedPowers(FunctionCall& call, const MomentFrame& frame, std::int32_t power,
                           RunningTotal& total) {
  for (std::size_t k = 1; k < frame.values.size(); ++k) {
    Intermediate centred(call.context, subtract(frame.values[k], frame.mean));
    Intermediate standardised(call.context, divide(centred, frame.deviation));
    Intermediate raised(call.context, standardised.powInt(power));
    total.combine(raised);
  }
}

Value* skewness(FunctionCall& call, std::int32_t count, const Value* args, Deviation how) {
  MomentFrame frame(call.context);
  if (!openMoments(call, count, args, 3, how, frame)) return call.result();
  RunningTotal total(call.context, Accumulation::sum);
  addStandardisedPowers(call, frame, 3, total);
  const double n = frame.n;
  const double factor = how == Deviation::sample ? n / ((n - 1) * (n - 2)) : 1 / n;
  return call.copyOf(multiply(factor, total.value()));
}

}  // namespace

Value* fnKURT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  MomentFrame frame(call.context);
  if (!openMoments(call, count, args, 4, Deviation::sample, frame)) return call.result();
  RunningTotal total(call.context, Accumulation::sum);
  addStandardisedPowers(call, frame, 4, total);
  const double n = frame.n;
  const double k1 = (n + 1) * n / ((n - 1) * (n - 2) * (n - 3));
  const double k2 = 3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
  Intermediate scaled(call.context, multiply(k1, total.value()));
  return call.copyOf(subtract(scaled, k2));
}

Value* fnSKEW(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  return skewness(call, count, args, Deviation::sample);
}

Value* fnSKEW_P(Value* /*result*/, std::int32_t count, Value* args) {
  // Without arguments there is no context to read: the thread's unbound
  // scratch Value serves.
  FunctionCall call(count > 0 && args ? args[0].context : nullptr);
  return skewness(call, count, args, Deviation::population);
}

}  // namespace kelvo
