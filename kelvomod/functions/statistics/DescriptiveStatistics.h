#pragma once
// The descriptive statistics over all their arguments: the means (AVERAGE,
// AVERAGEA, GEOMEAN, HARMEAN), the deviations (AVEDEV, DEVSQ), the counts
// (COUNT, COUNTA), the variances and standard deviations (VAR, VARP, VARA,
// VARPA, STDEV, STDEVP, STDEVA, STDEVPA) and the shape measures (KURT,
// SKEW, SKEW.P). They compute with the runtime operators, so trial,
// derivative, interval and analysis values give results of their kind.
// Each returns the Value that holds its result, normally the calling
// thread's scratch Value; result is not written.

#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnAVERAGE(Value* result, std::int32_t count, Value* args, Context* ctx,
                 AggregateSkipFlags skip);
Value* fnAVERAGEA(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnAVEDEV(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnDEVSQ(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnGEOMEAN(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnHARMEAN(Value* result, std::int32_t count, Value* args, Context* ctx);

Value* fnCOUNT(Value* result, std::int32_t count, Value* args, Context* ctx,
               AggregateSkipFlags skip);
Value* fnCOUNTA(Value* result, std::int32_t count, Value* args, Context* ctx,
                AggregateSkipFlags skip);

Value* fnVAR(Value* result, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip);
Value* fnVARP(Value* result, std::int32_t count, Value* args, Context* ctx,
              AggregateSkipFlags skip);
Value* fnVARA(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnVARPA(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSTDEV(Value* result, std::int32_t count, Value* args, Context* ctx,
               AggregateSkipFlags skip);
Value* fnSTDEVP(Value* result, std::int32_t count, Value* args, Context* ctx,
                AggregateSkipFlags skip);
Value* fnSTDEVA(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSTDEVPA(Value* result, std::int32_t count, Value* args, Context* ctx);

Value* fnKURT(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSKEW(Value* result, std::int32_t count, Value* args, Context* ctx);
// SKEW.P takes the context of its first argument.
Value* fnSKEW_P(Value* result, std::int32_t count, Value* args);

}  // namespace kelvo
