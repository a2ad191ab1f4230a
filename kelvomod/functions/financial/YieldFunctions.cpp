/*
 * Finds the yield at which discounted coupons and redemption, less accrued interest, match a given
 * price. fnYIELD has couponSchedule fill a CouponPeriod, then uses a direct formula when at most
 * one coupon is left, else a root search. The search reaches couponBondPrice through
 * yieldObjective, which rebuilds the CouponPeriod from a flat block, so both must keep the same
 * order of entries.
 */
#include "kelvomod/functions/financial/YieldFunctions.h"

#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// The parameter block of the yield solver: the count of the parameters that
// follow, then rate, redemption, frequency, A, DSC, E and N.
constexpr int kYieldParameters = 7;

std::int32_t yieldObjective(void* context, double y, double* price) {
  const double* block = static_cast<const double*>(context);
  CouponPeriod p;
  p.accruedDays = block[4];
  p.daysToNext = block[5];
  p.periodDays = block[6];
  p.couponCount = block[7];
  *price = couponBondPrice(block[1], block[2], block[3], p, y);
  return 0;
}

}  // namespace

double couponBondPrice(double rate, double redemption, double frequency, const CouponPeriod& p,
                       double y) {
  const double coupon = 100 * rate / frequency;
  const double v = 1 + y / frequency;
  const double lead = p.daysToNext / p.periodDays;
  double sum = 0;
  // With two coupons and DSC / E = 0.5 the exponents are 0.5 and 1.5, and the redemption shares
  // the last one.
  for (double k = 1; k <= p.couponCount; ++k) sum += coupon / std::pow(v, k - 1 + lead);
  return redemption / std::pow(v, p.couponCount - 1 + lead) + sum -
         coupon * p.accruedDays / p.periodDays;
}

Value* fnYIELD(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"YIELD")) return opened;
  double x[7] = {0, 0, 0, 0, 0, 0, 0};
  // The count is tested first because x has room for seven numbers; an omitted basis stays 0.
  if (count < 6 || count > 7 || !readPlainNumbers(count, args, x))
    return call.error(errorvalue::value);
  const double settlement = x[0], maturity = x[1], rate = x[2], price = x[3], redemption = x[4],
               frequency = x[5], basis = x[6];
  CouponPeriod p;
  if (rate < 0 || price <= 0 || redemption <= 0 || settlement >= maturity ||
      !couponSchedule(settlement, maturity, frequency, basis, p))
    return call.error(errorvalue::num);
  const int b = static_cast<int>(std::trunc(basis));
  // Here the accrued days and the days to the next coupon are made to add up to the period.
  if (b == 2 || b == 3) p.daysToNext = p.periodDays - p.accruedDays;
  if (p.couponCount <= 1) {
    const double q = price / 100 + (p.accruedDays / p.periodDays) * (rate / frequency);
    // At rate 0.06, frequency 2, price and redemption 100, no accrued days and a full period
    // ahead, q is 1 and y is 0.03 × 2 = 0.06.
    const double y =
        (redemption / 100 + rate / frequency - q) / q * (p.periodDays * frequency / p.daysToNext);
    // A settlement that the 30/360 count puts on the last coupon date
    // leaves no time to earn a yield in.
    if (!std::isfinite(y)) return call.error(errorvalue::num);
    return call.number(y);
  }
  const double block[kYieldParameters + 1] = {
      kYieldParameters, rate, redemption, frequency, p.accruedDays,
      p.daysToNext,     p.periodDays, p.couponCount};
  double root = 0;
  // The objective yields a price, so price is the target here, where fnRATE passes 0.
  const std::int32_t status = solveBrentStatus(0, 5e8, const_cast<double*>(block), yieldObjective,
                                               price, root);
  if (status != 0)
    return call.error(static_cast<ErrorValueCode>(statusToErrorValue(status)));
  return call.number(root);
}

}  // namespace kelvo
