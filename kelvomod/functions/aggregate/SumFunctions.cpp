// SUM, PRODUCT, SUMSQ and PERCENTOF.
#include "kelvomod/functions/aggregate/SumFunctions.h"

#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <utility>

namespace kelvo {
namespace {

// A boolean or text read from a cell (it carries a cell location) is
// ignored; typed into the formula it goes to the operator.
bool ignoredTypedKind(const Value& v) {
  return (v.kind == kind::boolean || v.kind == kind::text) && v.location;
}

// Calls take(value) for every value that the sums combine from the
// arguments, under the skip flags; a value lasts until the next call. The
// numbers of a row of a packed array that no mask thins go to
// takeNumbers(numbers, count) instead, in their order.
template <class Take, class TakeNumbers>
void forEachSummand(std::int32_t count, const Value* args, AggregateSkipFlags skip, Take take,
                    TakeNumbers takeNumbers) {
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    if (arg.kind == kind::missing || ignoredTypedKind(arg)) continue;
    if (arg.kind == kind::boolean || arg.kind == kind::text) {
      take(arg);
      continue;
    }
    if (arg.kind != kind::array) {
      if (!skipsScalar(arg, skip)) take(arg);
      continue;
    }
    if (!arg.array) continue;
    // A packed array holds plain numbers only: no error to skip.
    if (arg.array->isPacked() && !(skip & (SkipHiddenRows | SkipNestedAggregates))) {
      for (std::int32_t i = 0; i < arg.array->rows; ++i)
        takeNumbers(std::as_const(*arg.array).packedRow(i), arg.array->columns);
      continue;
    }
    Value scratch(arg.context);  // an element of a packed array, read without unpacking it
    for (std::int32_t i = 0; i < arg.array->rows; ++i) {
      if (skipsRow(arg, skip, i)) continue;
      for (std::int32_t j = 0; j < arg.array->columns; ++j) {
        const Value& e = arg.array->read(i, j, scratch);
        if (isSummableKind(e.kind) && !skipsCell(arg, e, skip, i, j)) take(e);
      }
    }
  }
}

// forEachSummand with every value, a packed array's numbers too, given to take.
template <class Take>
void forEachSummand(std::int32_t count, const Value* args, AggregateSkipFlags skip, Take take) {
  Value number(count > 0 ? args[0].context : nullptr);
  forEachSummand(count, args, skip, take, [&](const double* numbers, std::int32_t n) {
    for (std::int32_t j = 0; j < n; ++j) {
      number.setNumber(numbers[j]);
      take(number);
    }
  });
}

Value* accumulate(Accumulation how, std::int32_t count, const Value* args, Context* ctx,
                  AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  RunningTotal total(call.context, how);
  forEachSummand(
      count, args, skip, [&](const Value& v) { total.combine(v); },
      [&](const double* numbers, std::int32_t n) { total.combineNumbers(numbers, n); });
  return call.copyOf(total.value());
}

}  // namespace

Value* fnSUM(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip) {
  return accumulate(Accumulation::sum, count, args, ctx, skip);
}

Value* fnPRODUCT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                 AggregateSkipFlags skip) {
  return accumulate(Accumulation::product, count, args, ctx, skip);
}

Value* fnSUMSQ(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  RunningTotal total(call.context, Accumulation::sum);
  forEachSummand(count, args, 0, [&](const Value& v) {
    Intermediate square(call.context, *squareValue(nullptr, const_cast<Value*>(&v)));
    total.combine(square);
  });
  return call.copyOf(total.value());
}

Value* fnPERCENTOF(Value* /*result*/, Value* subset, Value* total) {
  FunctionCall call(*subset);
  Intermediate part(call.context, *fnSUM(nullptr, 1, subset, call.context, 0));
  Intermediate whole(call.context, *fnSUM(nullptr, 1, total, call.context, 0));
  return call.copyOf(divide(part, whole));
}

}  // namespace kelvo
