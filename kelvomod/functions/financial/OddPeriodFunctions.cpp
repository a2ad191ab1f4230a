/*
 * Prices bonds whose first or last coupon period is irregular, and recovers the yield from a
 * price. A worksheet call opens its arguments, checks the amounts and the date order, has the
 * schedule functions turn the dates into day and period figures, then applies a formula to those
 * figures. The odd-first formula is one template, run on carried amounts for the price and on
 * doubles inside the yield's root search, so a change there moves both. The odd-last price and
 * yield use simple interest and are algebraic inverses, so they have to change together.
 */
#include "kelvomod/functions/financial/OddPeriodFunctions.h"

#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// Dates, frequency and basis of the odd-first functions; the rest amounts.
constexpr std::uint32_t kOddFirstScalars =
    1u << 0 | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 7 | 1u << 8;
// Bits 3 to 5, the rate, the yield and the redemption, stay clear because ODDLPRICE carries them
// as amounts.
constexpr std::uint32_t kOddLastScalars = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 6 | 1u << 7;

// Three inputs and ten figures. Slot 0 of the block holds this count, so the array is one element
// longer.
constexpr int kOddFirstParameters = 13;

// The price of an odd first period at the yield: the redemption, the odd
// first coupon and the regular coupons discounted from the first coupon
// date, less the accrued coupon. Number is double or CarriedNumber.
template <class Number>
Number oddFirstPrice(const OddFirstFigures& f, const Number& rate, const Number& yld,
                     const Number& redemption, double frequency) {
  using std::pow;
  // The regular coupon per 100 of face value: a rate of 0.06 at frequency 2 pays 3.
  const Number coupon = rate * 100 / frequency;
  const Number v = 1 + yld / frequency;
  // The periods from the settlement to the first coupon, on which the other exponents build: 1
  // whole period and 45 of 180 days give 1.25.
  const double t0 = f.wholePeriodsToFirst + f.settlementDaysToNext / f.settlementPeriodDays;
  // The unqualified pow lets double use std::pow while CarriedNumber gets its own overload, found
  // through the argument's type.
  const Number redeemed = redemption / pow(v, f.couponsAfterFirst + t0);
  // The first coupon pays for the length of the odd period: 45 of 180 days to the end of the
  // issue's quasi-period, with 2 quasi-periods, make 0.25 + 2 - 1 = 1.25 coupons.
  const Number firstCoupon =
      coupon / pow(v, t0) * (f.issueDaysToNext / f.issuePeriodDays + f.quasiPeriods - 1);
  // The first regular coupon is taken without testing couponsAfterFirst, so the sum relies on
  // there being at least one; the callers require the first coupon to fall before the maturity.
  Number regular = coupon / pow(v, 1 + t0);
  for (double k = 2; k <= f.couponsAfterFirst; ++k) regular = regular + coupon / pow(v, k + t0);
  return ((-oddFirstAccruedPeriods(f) * coupon + redeemed) + firstCoupon) + regular;
}

// The checks of the odd-first functions on their dates; the amounts are
// checked by the callers.
bool oddFirstDatesValid(double settlement, double maturity, double issue, double firstCoupon,
                        double frequency, double basis, OddFirstFigures& f) {
  // The strict order issue, settlement, first coupon, maturity is tested before the schedule is
  // built. On false, f may be untouched or partly filled and must not be used.
  return settlement > issue && settlement < firstCoupon && firstCoupon < maturity &&
         oddFirstSchedule(settlement, maturity, issue, firstCoupon, frequency, basis, f);
}

}  // namespace

// Compares what the buyer pays, price plus accrued interest, with what the maturity pays, and
// scales the gain to a year. With rate 0.06, frequency 2, price 99.25, redemption 100, 180-day
// periods, 45 days accrued at settlement and 90 at maturity in the same period, paid is 0.75 +
// 99.25 = 100, received is 1.5 + 100 = 101.5, and the yield is 2 / 0.25 * 0.015 = 0.12.
double oddLastYield(double rate, double redemption, double frequency, double pr,
                    const OddLastFigures& f) {
  const double coupon = 100 * rate / frequency;
  const double paid =
      (f.settlementAccruedDays / f.settlementPeriodDays + (f.periodsToSettlement - 1)) * coupon +
      pr;
  const double received =
      (f.maturityAccruedDays / f.maturityPeriodDays + (f.periodsToMaturity - 1)) * coupon +
      redemption;
  // When settlement and maturity share a quasi-period, the schedule makes the first two terms zero
  // and the remainder alone counts.
  const double periods = f.settlementDaysToNext / f.settlementPeriodDays +
                         (f.periodsSettlementToMaturity - 1) +
                         f.maturityRemainder / f.maturityPeriodDays;
  return frequency / periods * ((received - paid) / paid);
}

// Unpacks the block by position, so the indices must follow the order of the initializer in
// fnODDFYIELD. Slot 0, the count, is not read, and the status returned is 0 for every yield.
std::int32_t oddFirstYieldObjective(void* block, double y, double* price) {
  const double* p = static_cast<const double*>(block);
  OddFirstFigures f;
  f.couponsAfterFirst = p[4];
  f.quasiPeriods = p[5];
  f.wholePeriodsToFirst = p[6];
  f.settlementPeriodDays = p[7];
  f.settlementDaysToNext = p[8];
  f.issueDaysToNext = p[9];
  f.issueAccruedDays = p[10];
  f.issuePeriodDays = p[11];
  f.settlementAccruedDays = p[12];
  f.settlementAccrualPeriod = p[13];
  *price = oddFirstPrice(f, p[1], y, p[2], p[3]);
  return 0;
}

// Only the rate, the yield and the redemption go through the formula as carried amounts; the
// dates, frequency and basis are read as plain numbers and shape the schedule.
Value* fnODDFPRICE(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openCarriedFinancial(call, count, args, kOddFirstScalars, L"ODDFPRICE"))
    return opened;
  const Value &rate = args[4], &yld = args[5], &redemption = args[6];
  OddFirstFigures f;
  // The tests stop at the first that fails, and the date test comes last because it fills f, which
  // the price below reads.
  if (amountRefused(call, rate, relation::less, 0, false) ||
      amountRefused(call, yld, relation::less, 0, false) ||
      amountRefused(call, redemption, relation::lessEqual, 0, false) ||
      amountRefused(call, rate, relation::less, 0, true) ||
      amountRefused(call, yld, relation::less, 0, true) ||
      amountRefused(call, redemption, relation::lessEqual, 0, true) ||
      !oddFirstDatesValid(securityNumber(count, args, 0, 0), securityNumber(count, args, 1, 0),
                          securityNumber(count, args, 2, 0), securityNumber(count, args, 3, 0),
                          securityNumber(count, args, 7, 0), securityNumber(count, args, 8, 0), f))
    return call.error(errorvalue::num);
  const CarriedNumber price =
      oddFirstPrice(f, CarriedNumber(context, rate), CarriedNumber(context, yld),
                    CarriedNumber(context, redemption), securityNumber(count, args, 7, 0));
  return call.copyOf(price.value());
}

// Has no closed form, so it searches for the yield at which the odd-first price formula gives the
// quoted price.
Value* fnODDFYIELD(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"ODDFYIELD")) return opened;
  double x[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The count is checked before the read because x has room for nine numbers. With eight arguments
  // x[8] keeps its 0, the default basis.
  if (count < 8 || count > 9 || !readPlainNumbers(count, args, x))
    return call.error(errorvalue::value);
  const double rate = x[4], price = x[5], redemption = x[6], frequency = x[7];
  OddFirstFigures f;
  if (rate < 0 || price <= 0 || redemption <= 0 ||
      !oddFirstDatesValid(x[0], x[1], x[2], x[3], frequency, x[8], f))
    return call.error(errorvalue::num);
  // The schedule does not depend on the yield, so its figures are computed once here and reused at
  // each trial.
  double block[kOddFirstParameters + 1] = {kOddFirstParameters,
                                           rate,
                                           redemption,
                                           frequency,
                                           f.couponsAfterFirst,
                                           f.quasiPeriods,
                                           f.wholePeriodsToFirst,
                                           f.settlementPeriodDays,
                                           f.settlementDaysToNext,
                                           f.issueDaysToNext,
                                           f.issueAccruedDays,
                                           f.issuePeriodDays,
                                           f.settlementAccruedDays,
                                           f.settlementAccrualPeriod};
  double root = 0;
  // Yields are sought from 0 to 5e8 with the quoted price as the target. The formula's price falls
  // as the yield rises, so a price above its value at yield 0 would need a negative yield, which
  // lies outside this range.
  const std::int32_t status = solveBrentStatus(0, 5e8, block, oddFirstYieldObjective, price, root);
  // The root is used only when the status is 0; another status is translated to an error value.
  if (status != 0) return call.error(static_cast<ErrorValueCode>(statusToErrorValue(status)));
  return call.number(root);
}

Value* fnODDLPRICE(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openCarriedFinancial(call, count, args, kOddLastScalars, L"ODDLPRICE"))
    return opened;
  const Value &rate = args[3], &yld = args[4], &redemption = args[5];
  const double settlement = securityNumber(count, args, 0, 0),
               maturity = securityNumber(count, args, 1, 0),
               lastInterest = securityNumber(count, args, 2, 0),
               frequency = securityNumber(count, args, 6, 0),
               basis = securityNumber(count, args, 7, 0);
  OddLastFigures f;
  // As in ODDFPRICE, the schedule is built last, once the settlement is known to lie strictly
  // between the last interest date and the maturity.
  if (amountRefused(call, rate, relation::less, 0, false) ||
      amountRefused(call, yld, relation::less, 0, false) ||
      amountRefused(call, redemption, relation::lessEqual, 0, false) ||
      amountRefused(call, rate, relation::less, 0, true) ||
      amountRefused(call, yld, relation::less, 0, true) ||
      amountRefused(call, redemption, relation::lessEqual, 0, true) || settlement <= lastInterest ||
      settlement >= maturity ||
      !oddLastSchedule(settlement, maturity, lastInterest, frequency, basis, f))
    return call.error(errorvalue::num);
  const CarriedNumber r(context, rate), y(context, yld), redeemed(context, redemption);
  // The coupon of the whole odd period with the redemption, discounted over
  // the periods left, less the interest accrued since the last interest
  // date.
  const double paidPeriods = f.maturityAccruedDays / f.maturityPeriodDays + f.periodsToMaturity - 1;
  // The same time measure as in oddLastYield; the two expressions must stay equal for price and
  // yield to invert each other.
  const double leftPeriods = f.settlementDaysToNext / f.settlementPeriodDays +
                             (f.periodsSettlementToMaturity - 1) +
                             f.maturityRemainder / f.maturityPeriodDays;
  const double accruedPeriods =
      f.settlementAccruedDays / f.settlementPeriodDays + f.periodsToSettlement - 1;
  const CarriedNumber received = (paidPeriods * 100 / frequency) * r + redeemed;
  // Simple interest, not a power, because a single payment remains. Taking the figures of the
  // oddLastYield example, 101.5 / (1 + 0.125 * 0.12) = 100, less 0.75 accrued, gives back the
  // price 99.25.
  const CarriedNumber discount = 1 + (leftPeriods / frequency) * y;
  const CarriedNumber accrued = (accruedPeriods * 100 / frequency) * r;
  return call.copyOf((received / discount - accrued).value());
}

Value* fnODDLYIELD(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openPlainFinancial(call, count, args, L"ODDLYIELD")) return opened;
  double x[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  // Checking the count first keeps the read within the eight slots; an omitted basis stays 0.
  if (count < 7 || count > 8 || !readPlainNumbers(count, args, x))
    return call.error(errorvalue::value);
  const double settlement = x[0], maturity = x[1], lastInterest = x[2], rate = x[3], price = x[4],
               redemption = x[5], frequency = x[6];
  OddLastFigures f;
  if (rate < 0 || price <= 0 || redemption <= 0 || settlement <= lastInterest ||
      settlement >= maturity ||
      !oddLastSchedule(settlement, maturity, lastInterest, frequency, x[7], f))
    return call.error(errorvalue::num);
  const double y = oddLastYield(rate, redemption, frequency, price, f);
  // A settlement with no time left to the maturity earns no yield.
  if (!std::isfinite(y)) return call.error(errorvalue::num);
  return call.number(y);
}

}  // namespace kelvo
