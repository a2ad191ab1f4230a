#pragma once
// The worksheet functions of coupon-paying bonds beside the coupon dates
// and YIELD: accrued interest (ACCRINT), price (PRICE) and Macaulay and
// modified duration (DURATION, MDURATION). Their amounts are carried
// through the Value arithmetic. Each returns the Value that holds its
// result, normally the calling thread's scratch Value; result is not
// written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// (issue, first_interest, settlement, rate, [par = 1000], frequency,
// [basis = 0], [calc_method = 1]).
Value* fnACCRINT(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, rate, yld, redemption, frequency, [basis = 0]).
Value* fnPRICE(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, coupon, yld, frequency, [basis = 0]).
Value* fnDURATION(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnMDURATION(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
