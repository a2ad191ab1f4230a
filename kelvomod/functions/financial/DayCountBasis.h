#pragma once
// The day counts shared by the security functions: the DayCountBasis
// numbering (0 US 30/360, 1 actual/actual, 2 actual/360, 3 actual/365,
// 4 European 30/360), the 30/360 count, the year fraction between two
// dates, the year length of the actual/actual basis, and the coupon
// schedule that places a date between two coupon dates of a bond. Dates are
// serials of the 1900 system given as doubles and truncated to whole days.
// Invalid input makes the operations that check it return false.

namespace kelvo {

using DayCountBasis = int;

// The figures of a date's place in a coupon schedule.
struct CouponPeriod {
  double accruedDays = 0;         // A: previous coupon date to the date
  double daysToNext = 0;          // DSC: the date to the next coupon date
  double periodDays = 0;          // E: the coupon period holding the date
  double nextCouponDate = 0;      // NCD
  double previousCouponDate = 0;  // PCD
  double couponCount = 0;         // N
};

// The dates of one step through a schedule.
struct CouponStep {
  int count = 0;
  int previous = 0;
  int next = 0;
};

// The day to use in that month: the month's last day under the
// end-of-month flag or when the day exceeds the month.
int clampDayOfMonth(int year, int month, int day, bool endOfMonth);
bool isLastDayOfMonth(int serial);
// 30/360 day count: method 4 the European rule, any other the US rule with
// the end-of-February adjustment when februaryFlag is set.
double days360(int start, int end, int method, bool februaryFlag);
// 365 or 366: 366 when a 29 February lies after the start and on or
// before the end within the start's or the end's year.
double actualYearLength(double start, double end);
// The day count and the days of a year between start and end by the basis.
bool yearFraction(double start, double end, double basis, double& days, double& yearDays);
// The coupon dates around settlement, for settlement before maturity; N is
// the number of coupons from the previous coupon date to maturity.
CouponStep couponStep(int settlement, int maturity, int frequency, bool endOfMonth);
// The coupon dates around date, for date on or after anchor, running
// forward from anchor; N counts the periods from anchor to the next date.
CouponStep couponDatesForward(int date, int anchor, int frequency, bool endOfMonth);
// Checks the serials, the frequency (1, 2 or 4) and the basis (0 to 4).
bool couponSchedule(double settlement, double maturity, double frequency, double basis,
                    CouponPeriod& period);

}  // namespace kelvo
