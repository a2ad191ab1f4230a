#pragma once
// The statistics that depend on the order of the numbers: LARGE, SMALL,
// MEDIAN, MODE (single and multiple), PERCENTILE and QUARTILE (inclusive
// and exclusive), PERCENTRANK (inclusive and exclusive), RANK (equal and
// average), TRIMMEAN and FREQUENCY. They gather the numbers of their data
// arguments into plain doubles (trial, derivative and interval values are
// refused with #VALUE!) and take the order statistic over them. Each
// returns the Value that holds its result, normally the calling thread's
// scratch Value; result is not written.

#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnLARGE(Value* result, Value* array, Value* k, Context* ctx, AggregateSkipFlags skip);
Value* fnSMALL(Value* result, Value* array, Value* k, Context* ctx, AggregateSkipFlags skip);
Value* fnMEDIAN(Value* result, std::int32_t count, Value* args, Context* ctx,
                AggregateSkipFlags skip);
// multiple set: every most frequent value (MODE.MULT).
Value* fnMODE(Value* result, std::int32_t count, Value* args, Context* ctx, std::int32_t multiple,
              AggregateSkipFlags skip);
Value* fnPERCENTILE(Value* result, Value* array, Value* k, Context* ctx, std::int32_t exclusive,
                    AggregateSkipFlags skip);
Value* fnQUARTILE(Value* result, Value* array, Value* quart, Context* ctx,
                  std::int32_t exclusive, AggregateSkipFlags skip);
// Arguments: array, x and an optional significance.
Value* fnPERCENTRANK(Value* result, std::int32_t count, Value* args, Context* ctx,
                     std::int32_t exclusive);
// Arguments: number, ref and an optional order.
Value* fnRANK(Value* result, std::int32_t count, Value* args, Context* ctx, std::int32_t average);
Value* fnTRIMMEAN(Value* result, Value* array, Value* percent, Context* ctx);
Value* fnFREQUENCY(Value* result, Value* data, Value* bins, Context* ctx);

}  // namespace kelvo
