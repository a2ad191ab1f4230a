/*
 * Runs the aggregate that a number in the first argument selects. Both entry points read that
 * number, check it, have the cell masks of the data arguments filled, build the skip flags, and
 * copy the chosen aggregate's result into their own call. SUBTOTAL takes its flags from the number
 * itself, AGGREGATE from a separate option. List aggregates come from a table of function
 * pointers, and the ones that need a k go through a switch.
 */
#include "kelvomod/functions/aggregate/SubtotalFunctions.h"

#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"
#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/MaxMinFunctions.h"
#include "kelvomod/functions/statistics/OrderStatisticFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// The aggregates that SUBTOTAL numbers 1 to 11 (and 101 to 111) and
// AGGREGATE numbers 1 to 13 choose, in number order.
using NumberedAggregate = Value* (*)(std::int32_t count, Value* args, Context* ctx,
                                     AggregateSkipFlags skip);

// The position is the function number less one, so number 9 finds fnSUM at index 8; a reordered
// entry would change what formulas compute. The lambdas capture nothing, which lets them convert
// to plain function pointers, and they bring differing parameter lists to one signature, as for
// the extra argument of fnMODE.
constexpr NumberedAggregate kNumberedAggregates[] = {
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnAVERAGE(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnCOUNT(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnCOUNTA(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnMAX(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnMIN(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnPRODUCT(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnSTDEV(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnSTDEVP(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnSUM(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnVAR(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnVARP(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnMEDIAN(nullptr, n, a, c, s);
    },
    [](std::int32_t n, Value* a, Context* c, AggregateSkipFlags s) {
      return fnMODE(nullptr, n, a, c, 0, s);
    },
};
constexpr std::int32_t kSubtotalNumbers = 11;
// This must not exceed the number of entries in the table, since it is the bound checked before
// indexing.
constexpr std::int32_t kAggregateListNumbers = 13;
constexpr std::int32_t kAggregateNumbers = 19;
constexpr std::int32_t kLastAggregateOption = 7;

// The aggregates that AGGREGATE numbers 14 to 19 choose, over an array and
// k (or p).
Value* runOrderAggregate(std::int32_t f, Value* data, Value* k, Context* ctx,
                         AggregateSkipFlags skip) {
  // The caller has already limited f to 14 to 19, so the default case is 19. Numbers 16 and 18
  // share a function and differ in the 0 or 1 passed to it, as do 17 and 19.
  switch (f) {
    case 14:
      return fnLARGE(nullptr, data, k, ctx, skip);
    case 15:
      return fnSMALL(nullptr, data, k, ctx, skip);
    case 16:
      return fnPERCENTILE(nullptr, data, k, ctx, 0, skip);
    case 17:
      return fnQUARTILE(nullptr, data, k, ctx, 0, skip);
    case 18:
      return fnPERCENTILE(nullptr, data, k, ctx, 1, skip);
    default:
      return fnQUARTILE(nullptr, data, k, ctx, 1, skip);
  }
}

// A function number or option: the number of a scalar of kinds 0 to 4, or
// of an array's first element of those kinds, cut toward zero. False for
// anything else.
bool readSelectorNumber(const Value& argument, std::int32_t& n) {
  const Value* source = &argument;
  // An array without elements stays the source itself, and its kind then fails the test below.
  if (argument.kind == kind::array && argument.array && argument.array->rows > 0 &&
      argument.array->columns > 0)
    source = &argument.array->at(0, 0);
  if (!isScalarNumberKind(source->kind)) return false;
  // Cutting toward zero makes 9.9 select 9 and -0.5 give 0.
  n = truncateToInt(source->number);
  return true;
}

// Fills the cell masks of the data arguments; false at the first that
// cannot be filled.
bool prepareDataMasks(Context* ctx, std::int32_t count, Value* data, bool alsoAggregate) {
  // With no data arguments the loop does not run and the answer is true, even for a null context.
  for (std::int32_t i = 0; i < count; ++i)
    if (!ctx || !ctx->prepareCellMask(data[i], alsoAggregate)) return false;
  return true;
}

}  // namespace

Value* fnSUBTOTAL(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::value);
  // An error in the selector is returned as it is; readSelectorNumber would refuse it and turn it
  // into #VALUE!.
  if (args[0].kind == kind::error) return call.copyOf(args[0]);
  std::int32_t f = 0;
  if (!readSelectorNumber(args[0], f)) return call.error(errorvalue::value);
  if (!prepareDataMasks(ctx, count - 1, args + 1, false)) return call.error(errorvalue::value);
  // Number 109 gives n = 9, the same sum as 9 but with hidden rows skipped too. 100 is not above
  // 100, so it stays 100 and is refused below, as is 112, which becomes 12.
  const AggregateSkipFlags skip =
      f > 100 ? SkipNestedAggregates | SkipHiddenRows : SkipNestedAggregates;
  const std::int32_t n = f > 100 ? f - 100 : f;
  if (n < 1 || n > kSubtotalNumbers) return call.error(errorvalue::value);
  return call.copyOf(*kNumberedAggregates[n - 1](count - 1, args + 1, ctx, skip));
}

Value* fnAGGREGATE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 3) return call.error(errorvalue::na);
  // Both selectors are checked for errors before either is checked for kind, so an error option
  // wins over a text function number.
  for (std::int32_t i = 0; i < 2; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  for (std::int32_t i = 0; i < 2; ++i)
    if (!isScalarNumberKind(args[i].kind) && args[i].kind != kind::array)
      return call.error(errorvalue::value);
  std::int32_t f = 0;
  if (!readSelectorNumber(args[0], f)) return call.error(errorvalue::value);
  // A number that names no aggregate is #NUM! whether k is given or not.
  if (f < 1 || f > kAggregateNumbers) return call.error(errorvalue::num);
  // Numbers from 14 on read args[3] as k, so they need a fourth argument.
  if (f > kAggregateListNumbers && count < 4) return call.error(errorvalue::na);
  std::int32_t option = 0;
  if (!readSelectorNumber(args[1], option)) return call.error(errorvalue::value);
  if (option < 0 || option > kLastAggregateOption) return call.error(errorvalue::num);
  // Options 0 to 3 skip nested aggregates, odd ones hidden rows, and 2, 3, 6 and 7 errors: 3 sets
  // all three flags, 5 hidden rows alone, and 4 none.
  AggregateSkipFlags skip = option <= 3 ? SkipNestedAggregates : 0;
  if (option % 2 == 1) skip |= SkipHiddenRows;
  if (option == 2 || option == 3 || option == 6 || option == 7) skip |= SkipErrors;
  // The count takes in every argument after the option, so for numbers 14 to 19 k is prepared as
  // well, and a failure there also gives #VALUE!.
  if (!prepareDataMasks(ctx, count - 2, args + 2, true)) return call.error(errorvalue::value);
  if (f <= kAggregateListNumbers)
    return call.copyOf(*kNumberedAggregates[f - 1](count - 2, args + 2, ctx, skip));
  // Just the array and k are passed on; arguments after the fourth do not affect the order
  // aggregates' data.
  return call.copyOf(*runOrderAggregate(f, &args[2], &args[3], ctx, skip));
}

}  // namespace kelvo
