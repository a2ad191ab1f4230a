/*
 * Works out accrued interest, price and duration of coupon bonds from their position in the coupon
 * schedule. Each worksheet function opens the call with openCarriedFinancial, whose non-null
 * return already is the result, then reads dates, frequency and basis as doubles and refuses bad
 * input with a #NUM! error before couponSchedule fills a CouponPeriod. Rates, yields and amounts
 * stay Values: an operation leaves its result in the shared scratch Value, so it has to be kept or
 * assigned before the next one runs. Both duration functions share macaulayDuration; ACCRINT takes
 * its period fraction from accruedFraction.
 */
#include "kelvomod/functions/financial/BondFunctions.h"

#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/DayCountBasis.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// Dates, frequency, basis and method; the rest are amounts.
constexpr std::uint32_t kAccrintScalars = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 5 | 1u << 6 | 1u << 7;
// Bit i stands for args[i]; the clear bits 2 to 4 leave rate, yld and redemption as amounts.
constexpr std::uint32_t kPriceScalars = 1u << 0 | 1u << 1 | 1u << 5 | 1u << 6;
// Here only coupon and yld, at positions 2 and 3, are amounts.
constexpr std::uint32_t kDurationScalars = 1u << 0 | 1u << 1 | 1u << 4 | 1u << 5;

// The basis is truncated first, so 2.9 counts as 2. For these two bases the callers take the days
// to the next coupon as periodDays - accruedDays, which makes both parts of the period add up to
// the whole.
bool nominalPeriodBasis(double basis) {
  const int b = static_cast<int>(std::trunc(basis));
  return b == 2 || b == 3;
}

// The accrued fraction of a coupon period at the settlement; false when a
// schedule fails.
bool accruedFraction(double issue, double firstInterest, double settlement, double frequency,
                     double basis, bool fromIssue, double& f) {
  // The dates are cast to int and split into year, month and day below, so they have to be valid
  // serials first.
  if (!isValidSerial(issue) || !isValidSerial(firstInterest) || !isValidSerial(settlement))
    return false;
  CouponPeriod s, i;
  if (settlement >= firstInterest) {
    // The current coupon period only, anchored on the month and day of the
    // first interest date or of the issue.
    int y, m, d, ay, am, ad, anchor = 0;
    serialToDate(static_cast<int>(std::trunc(settlement)), y, m, d);
    serialToDate(static_cast<int>(std::trunc(fromIssue ? issue : firstInterest)), ay, am, ad);
    // Taking the year after the settlement's puts the anchor past the settlement in any month, so
    // it can stand as the maturity of the schedule. A settlement in March 2024 with a first
    // interest date of 31 August 2023 gives 31 August 2025.
    dateToSerial(y + 1, am, ad, anchor);
    if (!couponSchedule(settlement, anchor, frequency, basis, s)) return false;
    f = s.accruedDays / s.periodDays;
    return true;
  }
  // Both schedules end at the first interest date, so the difference of their coupon counts tells
  // how many coupon dates lie between issue and settlement.
  if (!couponSchedule(settlement, firstInterest, frequency, basis, s) ||
      !couponSchedule(issue, firstInterest, frequency, basis, i))
    return false;
  // Counts the periods touched, both ends included: 3 coupons left at the issue and 1 at the
  // settlement give 3, a partial period, a full one and another partial one.
  const double periods = i.couponCount - s.couponCount + 1;
  const double issueDays = nominalPeriodBasis(basis) ? i.periodDays - i.accruedDays : i.daysToNext;
  if (periods == 1) {
    // Issue and settlement share a period, so the days before the issue are taken off. With 180
    // days, 100 accrued at the settlement and 150 left at the issue, f is (100 - 30) / 180, about
    // 0.39.
    f = (s.accruedDays - (i.periodDays - issueDays)) / i.periodDays;
    return true;
  }
  // The rest of the issue's period, the full periods between and the started one: 45 of 180 days,
  // 3 periods and 90 of 180 days give 0.25 + 1 + 0.5 = 1.75.
  f = issueDays / i.periodDays + (periods - 2) + s.accruedDays / s.periodDays;
  return true;
}

// The duration of both functions (modified: with the trial checks and
// divided once more by 1 + yld / F); null with the duration in out,
// else the call's result.
Value* macaulayDuration(FunctionCall& call, std::int32_t count, Value* args, const wchar_t* name,
                        bool modified, Value& out) {
  if (Value* opened = openCarriedFinancial(call, count, args, kDurationScalars, name))
    return opened;
  const Value &coupon = args[2], &yld = args[3];
  const double settlement = securityNumber(count, args, 0, 0),
               maturity = securityNumber(count, args, 1, 0),
               frequency = securityNumber(count, args, 4, 0),
               basis = securityNumber(count, args, 5, 0);
  if (amountRefused(call, coupon, relation::less, 0, false) ||
      amountRefused(call, yld, relation::less, 0, false) || settlement >= maturity)
    return call.error(errorvalue::num);
  if (modified && (amountRefused(call, coupon, relation::less, 0, true) ||
                   amountRefused(call, yld, relation::less, 0, true)))
    return call.error(errorvalue::num);
  CouponPeriod p;
  if (!couponSchedule(settlement, maturity, frequency, basis, p))
    return call.error(errorvalue::num);
  // The part of a period until the next coupon; coupon k falls lead + k - 1 periods after the
  // settlement.
  const double lead = p.daysToNext / p.periodDays;
  Intermediate perPeriod = kept(call, divide(yld, frequency));
  // This is the growth over one period, not a discount factor, so amounts are divided by its
  // powers.
  Intermediate v = kept(call, add(1.0, perPeriod));
  Intermediate scaled = kept(call, multiply(100.0, coupon));
  Intermediate payment = kept(call, divide(scaled, frequency));
  // The redemption of 100 is paid with the last coupon; weighted and total start from it and the
  // loop adds the coupons.
  const double lastTime = lead + p.couponCount - 1;
  Intermediate lastGrowth = kept(call, v.powReal(lastTime));
  Intermediate redemption = kept(call, divide(100.0, lastGrowth));
  Intermediate weighted = kept(call, multiply(lastTime, redemption));
  Intermediate total = kept(call, redemption);
  for (double k = 1; k <= p.couponCount; ++k) {
    const double t = lead + k - 1;
    Intermediate growth = kept(call, v.powReal(t));
    Intermediate present = kept(call, divide(payment, growth));
    Intermediate timed = kept(call, multiply(t, present));
    // weighted sums time times present value and total sums present value, so their quotient is
    // the mean time of payment.
    weighted.assign(add(weighted, timed));
    total.assign(add(total, present));
  }
  Intermediate ratio = kept(call, divide(weighted, total));
  // The ratio counts coupon periods; dividing by the frequency turns it into years, so 7 periods
  // at 2 a year become 3.5.
  out.assign(divide(ratio, frequency));
  if (modified) out.assign(divide(out, v));
  return nullptr;
}

}  // namespace

Value* fnACCRINT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  // A missing par is 1000.
  if (count > 4 && args[4].kind == kind::missing) args[4].setNumber(1000);
  if (Value* opened = openCarriedFinancial(call, count, args, kAccrintScalars, L"ACCRINT"))
    return opened;
  const Value &rate = args[3], &par = args[4];
  const double issue = securityNumber(count, args, 0, 0),
               firstInterest = securityNumber(count, args, 1, 0),
               settlement = securityNumber(count, args, 2, 0),
               frequency = securityNumber(count, args, 5, 0),
               basis = securityNumber(count, args, 6, 0),
               method = securityNumber(count, args, 7, 1);
  double f = 0;
  // accruedFraction stands last so that it runs only on amounts and dates that passed the other
  // tests; it also sets f.
  if (amountRefused(call, rate, relation::lessEqual, 0, false) ||
      amountRefused(call, par, relation::lessEqual, 0, false) || issue >= settlement ||
      firstInterest <= issue ||
      !accruedFraction(issue, firstInterest, settlement, frequency, basis, method != 0, f))
    return call.error(errorvalue::num);
  // The interest is rate / frequency * par * f: 0.08 paid twice a year on 1000 with f = 1.5 gives
  // 0.04, then 40, then 60.
  Intermediate perPeriod = kept(call, divide(rate, frequency));
  Intermediate coupon = kept(call, multiply(perPeriod, par));
  return call.copyOf(multiply(coupon, f));
}

// Discounts the remaining coupons and the redemption to the settlement and subtracts the interest
// accrued since the last coupon date.
Value* fnPRICE(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openCarriedFinancial(call, count, args, kPriceScalars, L"PRICE"))
    return opened;
  const Value &rate = args[2], &yld = args[3], &redemption = args[4];
  const double settlement = securityNumber(count, args, 0, 0),
               maturity = securityNumber(count, args, 1, 0),
               frequency = securityNumber(count, args, 5, 0),
               basis = securityNumber(count, args, 6, 0);
  if (amountRefused(call, rate, relation::less, 0, false) ||
      amountRefused(call, yld, relation::less, 0, false) ||
      amountRefused(call, redemption, relation::lessEqual, 0, false) || settlement >= maturity ||
      amountRefused(call, rate, relation::less, 0, true) ||
      amountRefused(call, yld, relation::less, 0, true) ||
      amountRefused(call, redemption, relation::lessEqual, 0, true))
    return call.error(errorvalue::num);
  CouponPeriod p;
  if (!couponSchedule(settlement, maturity, frequency, basis, p))
    return call.error(errorvalue::num);
  if (nominalPeriodBasis(basis)) p.daysToNext = p.periodDays - p.accruedDays;
  const double lead = p.daysToNext / p.periodDays;
  Intermediate scaled = kept(call, multiply(100.0, rate));
  Intermediate coupon = kept(call, divide(scaled, frequency));
  Intermediate accrued = kept(call, multiply(coupon, p.accruedDays / p.periodDays));
  Intermediate perPeriod = kept(call, divide(yld, frequency));
  // With one coupon left the discount is simple interest, not a power. For rate 0.06, yld 0.05,
  // frequency 2, redemption 100 and half a period to go, 103 / 1.0125 is 101.73, and less 1.5
  // accrued this gives 100.23.
  if (p.couponCount <= 1) {
    Intermediate paid = kept(call, add(redemption, coupon));
    Intermediate earned = kept(call, multiply(perPeriod, lead));
    Intermediate discount = kept(call, add(1.0, earned));
    Intermediate present = kept(call, divide(paid, discount));
    return call.copyOf(subtract(present, accrued));
  }
  Intermediate v = kept(call, add(1.0, perPeriod));
  Value sum(context);
  sum.setNumber(0);
  for (double k = 1; k <= p.couponCount; ++k) {
    Intermediate growth = kept(call, v.powReal(k - 1 + lead));
    Intermediate present = kept(call, divide(coupon, growth));
    sum.assign(add(sum, present));
  }
  // The redemption falls on the last coupon date and so gets the same exponent as the last coupon.
  Intermediate lastGrowth = kept(call, v.powReal(p.couponCount - 1 + lead));
  Intermediate redeemed = kept(call, divide(redemption, lastGrowth));
  Intermediate dirty = kept(call, add(redeemed, sum));
  return call.copyOf(subtract(dirty, accrued));
}

Value* fnDURATION(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  Value duration(context);
  // A null return means that duration has been filled; it is local, so the result goes back
  // through call.copyOf.
  if (Value* done = macaulayDuration(call, count, args, L"DURATION", false, duration)) return done;
  return call.copyOf(duration);
}

Value* fnMDURATION(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  Value duration(context);
  if (Value* done = macaulayDuration(call, count, args, L"MDURATION", true, duration)) return done;
  return call.copyOf(duration);
}

}  // namespace kelvo
