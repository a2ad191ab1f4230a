#pragma once
// Price and yield of bonds with an odd first period (ODDFPRICE,
// ODDFYIELD) or an odd last period (ODDLPRICE, ODDLYIELD). The prices carry
// their amounts through the Value arithmetic; the yields work on numbers,
// the odd first period by root finding, the odd last one in closed form.
// Each returns the Value that holds its result, normally the calling
// thread's scratch Value; result is not written.

#include "kelvomod/functions/financial/OddPeriodSchedule.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The yield of an odd last period at the price pr.
double oddLastYield(double rate, double redemption, double frequency, double pr,
                    const OddLastFigures& figures);
// The ODDFYIELD objective over its parameter block (13, then rate,
// redemption, frequency and the ten figures): the price at the yield y.
std::int32_t oddFirstYieldObjective(void* block, double y, double* price);

// (settlement, maturity, issue, first_coupon, rate, yld, redemption,
// frequency, [basis = 0]).
Value* fnODDFPRICE(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, issue, first_coupon, rate, pr, redemption,
// frequency, [basis = 0]).
Value* fnODDFYIELD(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, last_interest, rate, yld, redemption, frequency,
// [basis = 0]).
Value* fnODDLPRICE(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, last_interest, rate, pr, redemption, frequency,
// [basis = 0]).
Value* fnODDLYIELD(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
