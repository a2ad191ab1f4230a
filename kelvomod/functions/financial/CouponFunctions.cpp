/*
 * Computes one CouponPeriod from settlement, maturity, frequency and basis and returns the figure
 * of it that which selects.
 */
#include "kelvomod/functions/financial/CouponFunctions.h"

#include "kelvomod/functions/financial/DayCountBasis.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* fnCOUPON(Value* /*result*/, std::int32_t count, Value* args, std::int32_t which,
                Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"COUPON")) return opened;
  // Zeros stand in for what is not passed, so three arguments mean basis 0.
  double x[4] = {0, 0, 0, 0};
  if (count < 3 || count > 4 || !readPlainNumbers(count, args, x))
    return call.error(errorvalue::value);
  CouponPeriod p;
  if (x[0] >= x[1] || !couponSchedule(x[0], x[1], x[2], x[3], p))
    return call.error(errorvalue::num);
  switch (which) {
    case 1:
      return call.number(p.accruedDays);
    case 2:
      return call.number(p.periodDays);
    case 3:
      return call.number(p.daysToNext);
    case 4:
      return call.number(p.nextCouponDate);
    case 5:
      return call.number(p.couponCount);
    // Number 6 lands here, as does any value outside 1 to 5.
    default:
      return call.number(p.previousCouponDate);
  }
}

}  // namespace kelvo
