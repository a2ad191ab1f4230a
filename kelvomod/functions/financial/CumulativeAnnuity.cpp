/*
 * Adds up the interest or the principal parts of a level-payment loan over a range of periods.
 * fnCUMIPMT validates the arguments, then sends plain numbers to cumulativeAnnuitySum and other
 * kinds of rate or present value to cumulativeValue. Both walk the balance from the beginning of
 * the loan, since a period's interest depends on the payments before it, and both give negative
 * sums for a positive present value.
 */
#include "kelvomod/functions/financial/CumulativeAnnuity.h"

#include "kelvomod/functions/financial/AnnuityFunctions.h"
#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/PeriodWalk.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// nper, start_period, end_period and type are counts; rate and pv amounts.
constexpr std::uint32_t kCumulativeScalars = 1u << 1 | 1u << 3 | 1u << 4 | 1u << 5;

// A term smaller than this in magnitude ends the summation in cumulativeAnnuitySum.
constexpr double kSmallestTerm = 2.220446049250313e-16;

// The same schedule in the Value arithmetic, for a rate or present value
// of an evaluation kind: the level payment, then period by period the
// interest on the balance (none in the first period of payments at the
// start of each period).
Value* cumulativeValue(FunctionCall& call, const Value& rate, double nper, const Value& pv,
                       double start, double end, int type, bool interest) {
  // This is the payment at a zero rate; the formula below would then divide by e - 1 = 0.
  Intermediate payment = kept(call, divide(pv, nper));
  if (!rate.compareWithNumber(0, relation::equal)) {
    Intermediate onePlus = kept(call, add(1.0, rate));
    // A period count beyond the int32 range cannot be cast for powInt and goes through powReal.
    Intermediate e = nper <= std::numeric_limits<std::int32_t>::max()
                         ? kept(call, onePlus.powInt(static_cast<std::int32_t>(nper)))
                         : kept(call, onePlus.powReal(nper));
    Intermediate lessOne = kept(call, subtract(e, 1.0));
    Intermediate annuity = kept(call, divide(e, lessOne));
    Intermediate timing = kept(call, multiply(rate, static_cast<double>(type)));
    Intermediate timed = kept(call, add(1.0, timing));
    Intermediate perPeriod = kept(call, divide(rate, timed));
    Intermediate scaled = kept(call, multiply(pv, perPeriod));
    // For pv 1000, rate 0.1 and nper 2, e is 1.21 and the payment 100 * 1.21 / 0.21, about 576.19.
    payment.assign(multiply(scaled, annuity));
  }
  Intermediate balance = kept(call, pv);
  Value sum(call.context);
  sum.setNumber(0);
  Value charged(call.context);
  for (double j = 1; j <= end; ++j) {
    if (type == 1 && j == 1)
      charged.setNumber(0);
    else
      charged.assign(multiply(balance, rate));
    Intermediate repaid = kept(call, subtract(balance, payment));
    balance.assign(add(repaid, charged));
    // Periods before start still had to update the balance, so the skip comes after that step.
    if (j < start) continue;
    if (interest) {
      sum.assign(subtract(sum, charged));
    } else {
      Intermediate less = kept(call, subtract(sum, payment));
      sum.assign(add(less, charged));
    }
  }
  return call.copyOf(sum);
}

}  // namespace

double cumulativeAnnuitySum(double rate, double nper, double pv, double start, double end, int type,
                            bool interest) {
  const double g = annuityPayment(rate, nper, pv, 0, type == 1);
  // h is the payment that covers the interest alone. If g equals it nothing is repaid, so the
  // principal sum is 0 and the interest is g for each period.
  double h = -rate * pv;
  if (type == 1) h /= 1 + rate;
  if (g == h) return interest ? (end - start + 1) * g : 0;
  // A payment at the start of period 1 bears no interest and is all principal; the loop then
  // begins at period 2.
  double sum = !interest && type == 1 && start == 1 ? g : 0;
  const double carry = type == 1 ? g : 0;
  double balance = pv;
  const double last = std::min(end, nper);
  for (double m = type + 1; m <= last; ++m) {
    // With payments at the start, interest runs on the balance less the payment just made. For pv
    // 1000, rate 0.1 and nper 2, g is -523.81 and o is 47.62, so the principal parts are -523.81
    // and -476.19, together -1000.
    const double o = (carry + balance) * rate;
    if (m >= start) {
      const double term = interest ? -o : o + g;
      if (std::fabs(term) < kSmallestTerm || !std::isfinite(sum)) break;
      sum += term;
    }
    balance += o + g;
    if (!std::isfinite(balance)) break;
  }
  return sum;
}

Value* fnCUMIPMT(Value* /*result*/, std::int32_t count, Value* args, std::int32_t interest,
                 Context* context) {
  FunctionCall call(context);
  const wchar_t* name = L"CUMIPMT";
  if (Value* opened = openCarriedFinancial(call, count, args, kCumulativeScalars, name))
    return opened;
  const Value &rate = args[0], &pv = args[2];
  const double nper = std::trunc(args[1].number), start = std::trunc(args[3].number),
               end = std::trunc(args[4].number), type = std::trunc(args[5].number);
  if (amountRefused(call, rate, relation::lessEqual, 0, false) || nper <= 0 ||
      amountRefused(call, pv, relation::lessEqual, 0, false) || start < 1 || end < 1 ||
      start > end || end > nper || (type != 0 && type != 1))
    return call.error(errorvalue::num);
  const int timing = static_cast<int>(type);
  const bool scalar = rate.kind <= kind::number && pv.kind <= kind::number;
  // The limit applies to the steps really walked: on doubles, payments at the start save the first
  // one, while cumulativeValue runs from 1 to end.
  if (periodWalkTooLong(scalar ? std::min(end, nper) - timing : end))
    return call.error(errorvalue::num);
  if (!scalar) return cumulativeValue(call, rate, nper, pv, start, end, timing, interest != 0);
  const double sum =
      cumulativeAnnuitySum(rate.number, nper, pv.number, start, end, timing, interest != 0);
  if (!std::isfinite(sum)) return call.error(errorvalue::num);
  return call.number(sum);
}

}  // namespace kelvo
