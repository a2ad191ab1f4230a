/*
 * Computes prices, yields, discount rates and interest for securities that pay everything at
 * maturity. Dates and basis are read as plain doubles, while rates and amounts stay Values and go
 * through the Value arithmetic. Five functions run through discountSecurity, each with a constant
 * record that names its checks and its formula; PRICEMAT and YIELDMAT share
 * openInterestAtMaturity, and ACCRINTM does its own checks. In each case the call is opened first,
 * then the amounts and dates are checked, with #NUM! on refusal, and the formula runs on the days
 * and year from yearFraction.
 */
#include "kelvomod/functions/financial/DiscountSecurities.h"

#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/DayCountBasis.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The two dates and the basis; the two amounts between them.
constexpr std::uint32_t kDiscountScalars = 1u << 0 | 1u << 1 | 1u << 4;
// Settlement, maturity, issue and basis; rate and the price or yield.
constexpr std::uint32_t kMaturityScalars = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 5;

// A discounted security: the relations that refuse its two amounts, whether
// their trials are checked too, and its result from the amounts, the days
// from settlement to maturity and the days of the basis's year.
struct DiscountSecurity {
  const wchar_t* name;
  RelationCode firstRefused;
  RelationCode secondRefused;
  bool trialChecks;
  // The formula returns nothing: it must leave its result in the call through copyOf, because
  // discountSecurity then returns call.result().
  void (*compute)(FunctionCall& call, const Value& first, const Value& second, double days,
                  double year);
};

Value* discountSecurity(const DiscountSecurity& security, std::int32_t count, Value* args,
                        Context* context) {
  FunctionCall call(context);
  if (Value* opened = openCarriedFinancial(call, count, args, kDiscountScalars, security.name))
    return opened;
  const Value &first = args[2], &second = args[3];
  const double settlement = securityNumber(count, args, 0, 0),
               maturity = securityNumber(count, args, 1, 0),
               basis = securityNumber(count, args, 4, 0);
  double days = 0, year = 0;
  // yearFraction stands last in the chain and fills days and year, so compute is reached only with
  // both set. It also refuses a basis outside 0 to 4 and serials out of range.
  if (amountRefused(call, first, security.firstRefused, 0, false) ||
      amountRefused(call, second, security.secondRefused, 0, false) || settlement >= maturity ||
      (security.trialChecks && (amountRefused(call, first, security.firstRefused, 0, true) ||
                                amountRefused(call, second, security.secondRefused, 0, true))) ||
      !yearFraction(settlement, maturity, basis, days, year))
    return call.error(errorvalue::num);
  security.compute(call, first, second, days, year);
  return call.result();
}

// ((−pr) ÷ redemption + 1) × (B ÷ DSM).
void discountRate(FunctionCall& call, const Value& pr, const Value& redemption, double days,
                  double year) {
  // With pr 95, redemption 100 and 180 days of a 360-day year: -0.95 + 1 = 0.05, times 2 gives a
  // rate of 0.10.
  Intermediate negated = kept(call, pr.negate());
  Intermediate ratio = kept(call, divide(negated, redemption));
  Intermediate discount = kept(call, add(ratio, 1.0));
  call.copyOf(multiply(discount, year / days));
}

// (redemption ÷ price − 1) × (B ÷ DSM), for INTRATE and YIELDDISC.
void simpleYield(FunctionCall& call, const Value& price, const Value& redemption, double days,
                 double year) {
  // A price of 100 redeemed at 104 after 180 days of 360 gains 0.04, which times 2 gives 0.08 a
  // year.
  Intermediate ratio = kept(call, divide(redemption, price));
  Intermediate gain = kept(call, subtract(ratio, 1.0));
  call.copyOf(multiply(gain, year / days));
}

// discount × (−DSM ÷ B) + 1: the price per unit of redemption.
Intermediate discountFactor(FunctionCall& call, const Value& discount, double days, double year) {
  // A discount of 0.10 over 180 days of 360 gives -0.05 + 1 = 0.95. PRICEDISC multiplies the
  // redemption by this factor and RECEIVED divides the investment by it.
  Intermediate scaled = kept(call, multiply(discount, -days / year));
  return kept(call, add(scaled, 1.0));
}

void discountedPrice(FunctionCall& call, const Value& discount, const Value& redemption,
                     double days, double year) {
  Intermediate factor = discountFactor(call, discount, days, year);
  call.copyOf(multiply(factor, redemption));
}

void receivedAmount(FunctionCall& call, const Value& investment, const Value& discount, double days,
                    double year) {
  Intermediate factor = discountFactor(call, discount, days, year);
  call.copyOf(divide(investment, factor));
}

// lessEqual refuses zero as well as negative amounts. This is the one record that leaves the
// trials unchecked.
constexpr DiscountSecurity kDisc{L"DISC", relation::lessEqual, relation::lessEqual, false,
                                 discountRate};
constexpr DiscountSecurity kIntrate{L"INTRATE", relation::lessEqual, relation::lessEqual, true,
                                    simpleYield};
// The order of the two amounts follows the arguments: here the discount comes first and the
// redemption second, whereas RECEIVED has the investment first and the discount second.
constexpr DiscountSecurity kPricedisc{L"PRICEDISC", relation::lessEqual, relation::lessEqual, true,
                                      discountedPrice};
constexpr DiscountSecurity kReceived{L"RECEIVED", relation::lessEqual, relation::lessEqual, true,
                                     receivedAmount};
constexpr DiscountSecurity kYielddisc{L"YIELDDISC", relation::lessEqual, relation::lessEqual, true,
                                      simpleYield};

// The days from issue to settlement and to maturity of PRICEMAT and
// YIELDMAT, with the year of the issue-to-maturity count. Null with them
// set, else the call's result.
struct MaturityTimes {
  double issueToSettlement = 0;
  double issueToMaturity = 0;
  // The one year length used for all the fractions of a call, so that under basis 1 they share a
  // denominator even if issue to settlement alone would give another.
  double year = 0;
};

// The rate may be zero but not negative; secondRefused decides whether the yield or price may be
// zero. Since yearFraction refuses a start after its end, the issue date must not be later than
// settlement, though it may equal it.
Value* openInterestAtMaturity(FunctionCall& call, std::int32_t count, Value* args,
                              const wchar_t* name, RelationCode secondRefused,
                              bool checkSettlementSpan, MaturityTimes& t) {
  if (Value* opened = openCarriedFinancial(call, count, args, kMaturityScalars, name))
    return opened;
  const Value &rate = args[3], &second = args[4];
  const double settlement = securityNumber(count, args, 0, 0),
               maturity = securityNumber(count, args, 1, 0),
               issue = securityNumber(count, args, 2, 0), basis = securityNumber(count, args, 5, 0);
  // These take figures that are computed only as a check. Both callers get the days from
  // settlement to maturity by subtracting issueToSettlement from issueToMaturity.
  double unusedDays = 0, unusedYear = 0;
  if (amountRefused(call, rate, relation::less, 0, false) ||
      amountRefused(call, second, secondRefused, 0, false) || settlement >= maturity ||
      amountRefused(call, rate, relation::less, 0, true) ||
      amountRefused(call, second, secondRefused, 0, true) ||
      !yearFraction(issue, settlement, basis, t.issueToSettlement, unusedYear) ||
      (checkSettlementSpan && !yearFraction(settlement, maturity, basis, unusedDays, unusedYear)) ||
      !yearFraction(issue, maturity, basis, t.issueToMaturity, t.year))
    return call.error(errorvalue::num);
  return nullptr;
}

// 100 + (DIM ÷ B × 100) × rate: the redemption with the interest paid at
// maturity.
Intermediate redeemedWithInterest(FunctionCall& call, const Value& rate, const MaturityTimes& t) {
  Intermediate interest = kept(call, multiply(t.issueToMaturity / t.year * 100, rate));
  return kept(call, add(100.0, interest));
}

}  // namespace

Value* fnACCRINTM(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened =
          openCarriedFinancial(call, count, args, 1u << 0 | 1u << 1 | 1u << 4, L"ACCRINTM"))
    return opened;
  const double issue = securityNumber(count, args, 0, 0),
               settlement = securityNumber(count, args, 1, 0),
               basis = securityNumber(count, args, 4, 0);
  // This comes before the checks on rate, par and basis, so equal dates give 0 even where those
  // would be refused.
  if (settlement == issue) return call.number(0);
  Value standardPar(context);
  standardPar.setNumber(1000);
  const Value& rate = args[2];
  // par may refer to standardPar, which therefore has to live until the last use of par.
  const Value& par = argumentPresent(count, args, 3) ? args[3] : standardPar;
  double days = 0, year = 0;
  if (amountRefused(call, rate, relation::lessEqual, 0, false) ||
      amountRefused(call, par, relation::lessEqual, 0, false) ||
      !yearFraction(issue, settlement, basis, days, year))
    return call.error(errorvalue::num);
  // With par 1000, rate 0.10 and 90 days of 360: 100 a year, then 9000, then 25.
  Intermediate yearly = kept(call, multiply(par, rate));
  Intermediate accrued = kept(call, multiply(yearly, days));
  return call.copyOf(divide(accrued, year));
}

Value* fnDISC(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return discountSecurity(kDisc, count, args, context);
}

Value* fnINTRATE(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return discountSecurity(kIntrate, count, args, context);
}

Value* fnPRICEDISC(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return discountSecurity(kPricedisc, count, args, context);
}

Value* fnRECEIVED(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return discountSecurity(kReceived, count, args, context);
}

Value* fnYIELDDISC(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return discountSecurity(kYielddisc, count, args, context);
}

Value* fnPRICEMAT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  MaturityTimes t;
  if (Value* done =
          openInterestAtMaturity(call, count, args, L"PRICEMAT", relation::less, false, t))
    return done;
  const Value &rate = args[3], &yld = args[4];
  const double settlementToMaturity = t.issueToMaturity - t.issueToSettlement;
  // With rate 0.06, yield 0.12, 360 days from issue to maturity and settlement halfway in a
  // 360-day year, redeemed is 106 and discount 1.06. That makes present 100, and taking off the
  // accrued 3 gives a price of 97.
  Intermediate redeemed = redeemedWithInterest(call, rate, t);
  Intermediate earned = kept(call, multiply(settlementToMaturity / t.year, yld));
  Intermediate discount = kept(call, add(1.0, earned));
  Intermediate present = kept(call, divide(redeemed, discount));
  Intermediate accruedRate = kept(call, multiply(t.issueToSettlement / t.year, rate));
  Intermediate accrued = kept(call, multiply(accruedRate, 100.0));
  return call.copyOf(subtract(present, accrued));
}

Value* fnYIELDMAT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  MaturityTimes t;
  if (Value* done =
          openInterestAtMaturity(call, count, args, L"YIELDMAT", relation::lessEqual, true, t))
    return done;
  const Value &rate = args[3], &pr = args[4];
  const double settlementToMaturity = t.issueToMaturity - t.issueToSettlement;
  Intermediate redeemed = redeemedWithInterest(call, rate, t);
  // Solves the PRICEMAT relation for the yield. The buyer pays the price plus the interest accrued
  // since issue: 97 + 3 = 100 in the same example, against 106 at maturity. The gain of 0.06 times
  // 360 / 180 gives back 0.12.
  Intermediate accrued = kept(call, multiply(t.issueToSettlement / t.year * 100, rate));
  Intermediate paid = kept(call, add(pr, accrued));
  Intermediate ratio = kept(call, divide(redeemed, paid));
  Intermediate gain = kept(call, subtract(ratio, 1.0));
  return call.copyOf(multiply(gain, t.year / settlementToMaturity));
}

}  // namespace kelvo
