#pragma once
// The quasi-coupon figures of bonds whose first or last coupon period is
// irregular: the regular schedule extended into the odd period, built by
// couponSchedule with the first coupon date, respectively the last
// interest date, as anchor. Actual/360 and actual/365 count as
// actual/actual here. Both schedule functions return false when a
// schedule fails.

namespace kelvo {

// The odd first period, from the issue to the first coupon.
struct OddFirstFigures {
  double couponsAfterFirst = 0;        // N: regular coupons after the first coupon
  double quasiPeriods = 0;             // NC: quasi-coupon periods of the odd first period
  double wholePeriodsToFirst = 0;      // Nq: after the settlement's, up to the first coupon
  double settlementPeriodDays = 0;     // E2
  double settlementDaysToNext = 0;     // DSC2
  double issueDaysToNext = 0;          // DSC3
  double issueAccruedDays = 0;         // DSC3, less DSC2 when issue and settlement share one
  double issuePeriodDays = 0;          // E3
  double settlementAccruedDays = 0;    // As: in the settlement's quasi-period, when not the issue's
  double settlementAccrualPeriod = 0;  // Es: that quasi-period's length, else E2
};

// The odd last period, from the last interest date to the maturity.
struct OddLastFigures {
  double periodsToMaturity = 0;            // N2
  double periodsSettlementToMaturity = 0;  // nc
  double periodsToSettlement = 0;          // N1
  double settlementAccruedDays = 0;        // A1
  double maturityAccruedDays = 0;          // A2
  double settlementDaysToNext = 0;         // dsc1
  double maturityRemainder = 0;            // accr
  double settlementPeriodDays = 0;         // E1
  double maturityPeriodDays = 0;           // E2
};

bool oddFirstSchedule(double settlement, double maturity, double issue, double firstCoupon,
                      double frequency, double basis, OddFirstFigures& figures);
bool oddLastSchedule(double settlement, double maturity, double lastInterest, double frequency,
                     double basis, OddLastFigures& figures);

// The coupons accrued at the settlement, in regular coupon periods: from
// the issue to the end of its quasi-period, the whole quasi-periods
// between, and the part of the settlement's own quasi-period.
double oddFirstAccruedPeriods(const OddFirstFigures& f);

}  // namespace kelvo
