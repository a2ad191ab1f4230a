/*
 * Turns the dates of an odd first or last period into the day counts and period counts that the
 * price and yield formulas use. Both builders call couponSchedule several times against one anchor
 * date, so the results fall on the same grid of quasi-periods and can be compared by their next
 * coupon dates. A failed call returns false at once, leaving the figures unset or partly set.
 * oddFirstAccruedPeriods works only on figures that oddFirstSchedule has completed.
 */
#include "kelvomod/functions/financial/OddPeriodSchedule.h"

#include "kelvomod/functions/financial/DayCountBasis.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// Actual/360 and actual/365 measure odd periods in actual days.
double oddPeriodBasis(double basis) {
  // Truncation decides the match, so 2.9 counts as 2 and becomes 1; other values go on unchanged,
  // fraction included.
  const double b = std::trunc(basis);
  return b == 2 || b == 3 ? 1 : basis;
}

}  // namespace

bool oddFirstSchedule(double settlement, double maturity, double issue, double firstCoupon,
                      double frequency, double basis, OddFirstFigures& f) {
  const double b = oddPeriodBasis(basis);
  CouponPeriod regular, atSettlement, atIssue;
  if (!couponSchedule(firstCoupon, maturity, frequency, b, regular) ||
      !couponSchedule(settlement, firstCoupon, frequency, b, atSettlement) ||
      !couponSchedule(issue, firstCoupon, frequency, b, atIssue))
    return false;
  f.couponsAfterFirst = regular.couponCount;
  f.settlementDaysToNext = atSettlement.daysToNext;
  f.settlementPeriodDays = atSettlement.periodDays;
  f.issueDaysToNext = atIssue.daysToNext;
  f.issuePeriodDays = atIssue.periodDays;
  f.quasiPeriods = atIssue.couponCount;
  const bool sharedPeriod = atIssue.nextCouponDate == atSettlement.nextCouponDate;
  // In a shared quasi-period interest runs only from issue to settlement: 150 days to the next
  // date less 60 gives 90.
  f.issueAccruedDays = atIssue.daysToNext - (sharedPeriod ? atSettlement.daysToNext : 0);
  f.settlementAccruedDays = 0;
  // A real period length, so that the accrued sum divides 0 by it, not by the field's initial 0,
  // when the walk finds no match.
  f.settlementAccrualPeriod = atSettlement.periodDays;
  // The settlement lies in quasi-period j (1 for the issue's); the walk
  // finds j from the end of each quasi-period.
  double j = 1;
  // With 3 quasi-periods and the settlement in the second, the first step matches, j becomes 2 and
  // 3 - 2 = 1 whole period remains. Without a match j stays 1, the shared case.
  double end = atIssue.nextCouponDate;
  for (double w = 1; w < f.quasiPeriods && j == 1; ++w) {
    CouponPeriod q;
    if (!couponSchedule(end, firstCoupon, frequency, b, q)) return false;
    end = q.nextCouponDate;
    if (end == atSettlement.nextCouponDate) {
      j = w + 1;
      f.settlementAccruedDays = q.periodDays - atSettlement.daysToNext;
      f.settlementAccrualPeriod = q.periodDays;
    }
  }
  f.wholePeriodsToFirst = f.quasiPeriods - j;
  return true;
}

// With the settlement in quasi-period 3, 45 of 180 days from the issue, one whole period and 90 of
// 180 days give 0.25 + 1 + 0.5 = 1.75. The maximum keeps the middle term at 0 for periods 1 and 2.
double oddFirstAccruedPeriods(const OddFirstFigures& f) {
  const double settlementPeriod = f.quasiPeriods - f.wholePeriodsToFirst;
  return f.issueAccruedDays / f.issuePeriodDays + std::max(settlementPeriod - 2, 0.0) +
         f.settlementAccruedDays / f.settlementAccrualPeriod;
}

bool oddLastSchedule(double settlement, double maturity, double lastInterest, double frequency,
                     double basis, OddLastFigures& f) {
  const double b = oddPeriodBasis(basis);
  CouponPeriod atSettlement, atMaturity;
  if (!couponSchedule(settlement, lastInterest, frequency, b, atSettlement) ||
      !couponSchedule(maturity, lastInterest, frequency, b, atMaturity))
    return false;
  f.periodsToSettlement = atSettlement.couponCount;
  f.settlementAccruedDays = atSettlement.accruedDays;
  f.settlementPeriodDays = atSettlement.periodDays;
  f.periodsToMaturity = atMaturity.couponCount;
  f.maturityAccruedDays = atMaturity.accruedDays;
  f.maturityPeriodDays = atMaturity.periodDays;
  // Zero days to next and a count of 1 leave only the remainder in the callers' sum.
  if (atSettlement.nextCouponDate == atMaturity.nextCouponDate) {
    f.periodsSettlementToMaturity = 1;
    f.maturityRemainder = atMaturity.accruedDays - atSettlement.accruedDays;
    f.settlementDaysToNext = 0;
  } else {
    // For periods 1 and 3 the difference is 2, and the callers subtract 1 for the one whole period
    // between.
    f.periodsSettlementToMaturity = atMaturity.couponCount - atSettlement.couponCount;
    f.maturityRemainder = atMaturity.accruedDays;
    f.settlementDaysToNext = atSettlement.daysToNext;
  }
  return true;
}

}  // namespace kelvo
