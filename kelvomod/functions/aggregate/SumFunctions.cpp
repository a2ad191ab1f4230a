// SUM, PRODUCT, SUMSQ and PERCENTOF.
#include "kelvomod/functions/aggregate/SumFunctions.h"

#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// A boolean or text read from a cell (it carries a cell location) is
// ignored; typed into the formula it goes to the operator.
bool ignoredTypedKind(const Value& v) {
  return (v.kind == kind::boolean || v.kind == kind::text) && v.location;
}

// Calls take(value) for every value that the sums combine from the
// arguments, under the skip flags; a value lasts until the next call.
template <class Take>
void forEachSummand(std::int32_t count, const Value* args, AggregateSkipFlags skip, Take take) {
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

Value* accumulate(Accumulation how, std::int32_t count, const Value* args, Context* ctx,
                  AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  RunningTotal total(call.context, how);
  forEachSummand(count, args, skip, [&](const Value& v) { total.combine(v); });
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
