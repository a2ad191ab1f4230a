// REDUCE and SCAN: a function applied to a running accumulator and each
// element of an array in turn, row by row.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/logical/AppliedFunction.h"
#include "kelvomod/functions/logical/ArrayLambdaFunctions.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <vector>

namespace kelvo {
namespace {

// One accumulation: the function over (initial value, elements) row by row.
// With a name and no initial value the first element starts the
// accumulator (it is not handed to the aggregate with the missing value);
// a LAMBDA receives the missing value in its first call.
class RunningAccumulation {
 public:
  RunningAccumulation(Context* ctx, const AppliedFunction& function, const Value& initial,
                      bool startsWithElement)
      : function_(function),
        pair_(ctx, 2),
        accumulator_(ctx),
        startsWithElement_(startsWithElement) {
    accumulator_.assign(initial);
  }

  // The step over the next element; the accumulator is the step's result.
  const Value& step(const Value& element) {
    if (startsWithElement_) {
      startsWithElement_ = false;
      accumulator_.assign(element);
      return accumulator_;
    }
    pair_[0].assign(accumulator_);
    pair_[1].assign(element);
    function_.apply(2, pair_.data(), accumulator_);
    return accumulator_;
  }

  const Value& accumulator() const { return accumulator_; }

 private:
  const AppliedFunction& function_;
  CallArguments pair_;
  Value accumulator_;
  bool startsWithElement_;
};

bool isAccumulatedArray(const Value& v) { return v.kind == kind::array && v.array; }

// The first element of an array, or the argument itself.
const Value& firstElementOf(const Value& v) {
  return isAccumulatedArray(v) ? v.array->at(0, 0) : v;
}

// REDUCE of one function: the last accumulator.
void reduceInto(Context* ctx, const AppliedFunction& function, const Value& initial,
                const Value& array, bool startsWithElement, Value& out) {
  RunningAccumulation accumulation(ctx, function, initial, startsWithElement);
  if (!isAccumulatedArray(array)) {
    out.assign(accumulation.step(array));
    return;
  }
  const ValueArray& a = *array.array;
  for (std::int32_t i = 0; i < a.rows; ++i)
    for (std::int32_t j = 0; j < a.columns; ++j) accumulation.step(a.at(i, j));
  out.assign(accumulation.accumulator());
}

// SCAN of one function over an array: every accumulator, in the array's
// shape.
Value* scanArray(FunctionCall& call, const AppliedFunction& function, const Value& initial,
                 const ValueArray& a, bool startsWithElement) {
  RunningAccumulation accumulation(call.context, function, initial, startsWithElement);
  CallResultGrid grid(call, a.rows, a.columns);
  if (!grid.made()) return call.result();
  for (std::int32_t i = 0; i < a.rows; ++i)
    for (std::int32_t j = 0; j < a.columns; ++j) {
      grid.at(i, j).assign(accumulation.step(a.at(i, j)));
      if (!grid.accepts(grid.at(i, j))) return grid.finish();
    }
  return grid.finish();
}

// REDUCE (scan clear) and SCAN.
Value* accumulateOverElements(const Value& initial, const Value& array, const Value& function,
                              bool scan) {
  FunctionCall call(initial);
  Context* ctx = call.context;
  const FunctionForm form = functionFormOf(function);
  if (form == FunctionForm::refused) return call.error(errorvalue::value);
  const bool startsWithElement = form != FunctionForm::lambda && initial.kind == kind::missing;
  if (form == FunctionForm::names) {
    std::vector<AppliedFunction> functions;
    if (!readFunctionNames(function, ctx, functions)) return call.error(errorvalue::value);
    const std::int32_t columns = function.array->columns;
    CallResultGrid grid(call, function.array->rows, columns);
    if (!grid.made()) return call.result();
    for (std::size_t k = 0; k < functions.size(); ++k) {
      Value& entry =
          grid.at(static_cast<std::int32_t>(k) / columns, static_cast<std::int32_t>(k) % columns);
      reduceInto(ctx, functions[k], initial, scan ? firstElementOf(array) : array,
                 startsWithElement, entry);
      if (!grid.accepts(entry)) break;
    }
    return grid.finish();
  }
  AppliedFunction applied(ctx);
  if (form == FunctionForm::name)
    applied.useName(function.text);
  else if (const ErrorValueCode refusal = applied.useLambda(lambdaHandleOf(function)))
    return call.error(refusal);
  if (scan && isAccumulatedArray(array))
    return scanArray(call, applied, initial, *array.array, startsWithElement);
  Value out(ctx);
  reduceInto(ctx, applied, initial, array, startsWithElement, out);
  return call.copyOf(out);
}

}  // namespace

Value* fnREDUCE(Value* /*result*/, Value* initial, Value* array, Value* function) {
  return accumulateOverElements(*initial, *array, *function, false);
}

Value* fnSCAN(Value* /*result*/, Value* initial, Value* array, Value* function) {
  return accumulateOverElements(*initial, *array, *function, true);
}

}  // namespace kelvo
