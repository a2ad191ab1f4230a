#pragma once
// The worksheet functions of securities without periodic coupons: interest
// paid at maturity (ACCRINTM, PRICEMAT, YIELDMAT) and discounted securities
// (DISC, INTRATE, PRICEDISC, RECEIVED, YIELDDISC). Time is the year
// fraction of the day-count basis; the amounts are carried through the
// Value arithmetic. Each returns the Value that holds its result, normally
// the calling thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// (issue, settlement, rate, [par = 1000], [basis = 0]).
Value* fnACCRINTM(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, pr, redemption, [basis = 0]).
Value* fnDISC(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, investment, redemption, [basis = 0]).
Value* fnINTRATE(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, discount, redemption, [basis = 0]).
Value* fnPRICEDISC(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, investment, discount, [basis = 0]).
Value* fnRECEIVED(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, pr, redemption, [basis = 0]).
Value* fnYIELDDISC(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, issue, rate, yld, [basis = 0]).
Value* fnPRICEMAT(Value* result, std::int32_t count, Value* args, Context* context);
// (settlement, maturity, issue, rate, pr, [basis = 0]).
Value* fnYIELDMAT(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
