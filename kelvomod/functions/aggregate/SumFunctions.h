#pragma once
// The sums and products: SUM, PRODUCT, SUMSQ, SUMPRODUCT, SUMX2MY2,
// SUMX2PY2, SUMXMY2, SERIESSUM and PERCENTOF. Values are combined with the
// runtime operators (and the square and power functions), so every kind
// those accept flows through and errors propagate as they propagate them.
// A boolean or text typed into the formula goes to the operator (a text
// through its conversion: "3" counts 3, "x" gives #VALUE!); one read from
// a cell is ignored. Each returns the Value that holds its result, normally
// the calling thread's scratch Value; result is not written.

#include "kelvomod/functions/aggregate/AggregateSkipFlags.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnSUM(Value* result, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip);
Value* fnPRODUCT(Value* result, std::int32_t count, Value* args, Context* ctx,
                 AggregateSkipFlags skip);
Value* fnSUMSQ(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSUMPRODUCT(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSUMX2MY2(Value* result, Value* x, Value* y);
Value* fnSUMX2PY2(Value* result, Value* x, Value* y);
Value* fnSUMXMY2(Value* result, Value* x, Value* y);
// POWER(x, n) times the power series in POWER(x, m) whose coefficients are
// the elements of coefficients, the first one constant.
Value* fnSERIESSUM(Value* result, Value* x, Value* n, Value* m, Value* coefficients);
// SUM(subset) / SUM(total).
Value* fnPERCENTOF(Value* result, Value* subset, Value* total);

}  // namespace kelvo
