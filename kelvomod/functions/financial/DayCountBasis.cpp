/*
 * Counts the days between two dates under five day count bases and finds the two coupon dates
 * around a given date. yearFraction and couponSchedule check their doubles and truncate them to
 * whole serials, and the helpers below them work on those. couponSchedule uses couponStep when
 * settlement comes before maturity and couponDatesForward otherwise, then measures the days on
 * each side by the basis. A false return leaves the output arguments untouched.
 */
#include "kelvomod/functions/financial/DayCountBasis.h"

#include "kelvomod/runtime/DateSerial.h"

#include <cmath>

namespace kelvo {
namespace {

int februaryLength(int year) { return 28 + (isLeapYear1900(year) ? 1 : 0); }

bool isThirtyDayMonth(int month) { return month == 4 || month == 6 || month == 9 || month == 11; }

// A serial given as a double within 0 to 2958465 after truncation.
bool dayCountSerialValid(double x) { return x >= 0 && std::trunc(x) <= kLastSerial; }

// The sign is tested before truncation, so -0.5 is refused although it would truncate to 0, while
// 4.9 passes as basis 4.
bool basisValid(double basis) { return basis >= 0 && std::trunc(basis) <= 4; }

// The settlement's day as the schedule compares it: the last day of
// February counts as day 31, after any February coupon.
int comparedSettlementDay(int serial, int month, int day) {
  // The 31 matters in couponDatesForward: 28 February 2023 compares as past a coupon on the 28th,
  // which then becomes the previous coupon. In couponStep it changes nothing, as a clamped
  // February day never exceeds the month's last day.
  return month == 2 && isLastDayOfMonth(serial) ? 31 : day;
}

int couponSerial(int year, int month, int day, bool endOfMonth) {
  int serial = 0;
  dateToSerial(year, month, clampDayOfMonth(year, month, day, endOfMonth), serial);
  return serial;
}

// The coupon in month (year, month) with its clamped day, and the one a
// coupon period of months later or earlier, wrapped into the next or the
// previous year.
int shiftedCouponSerial(int year, int month, int months, int day, bool endOfMonth) {
  // months is 3, 6 or 12 in either direction, so one wrap is enough: November plus 3 gives 14,
  // February of the next year.
  month += months;
  if (month > 12) {
    month -= 12;
    ++year;
  } else if (month < 1) {
    month += 12;
    --year;
  }
  return couponSerial(year, month, day, endOfMonth);
}

}  // namespace

int clampDayOfMonth(int year, int month, int day, bool endOfMonth) {
  if (month < 1 || month > 12) return day;
  if (month == 2) {
    const int last = februaryLength(year);
    return endOfMonth || day > last ? last : day;
  }
  if (isThirtyDayMonth(month)) return endOfMonth || day > 30 ? 30 : day;
  return endOfMonth ? 31 : day;
}

bool isLastDayOfMonth(int serial) {
  int y, m, d;
  serialToDate(serial, y, m, d);
  if (d <= 27 || m < 1 || m > 12) return false;
  if (m == 2) return d == februaryLength(y);
  return d == (isThirtyDayMonth(m) ? 30 : 31);
}

double days360(int start, int end, int method, bool februaryFlag) {
  int y1, m1, d1, y2, m2, d2;
  serialToDate(start, y1, m1, d1);
  serialToDate(end, y2, m2, d2);
  if (method == 4) {
    if (d1 == 31) d1 = 30;
    if (d2 == 31) d2 = 30;
  } else {
    // The February step must come first, because raising d1 to 30 lets the next test cut an end
    // day of 31 as well. From 28 February to 31 March 2023 with the flag set, both days become 30
    // and the count is 30.
    if (februaryFlag && m1 == 2 && isLastDayOfMonth(start)) {
      if (m2 == 2 && isLastDayOfMonth(end)) d2 = 30;
      d1 = 30;
    }
    if (d2 == 31 && d1 >= 30) d2 = 30;
    if (d1 == 31) d1 = 30;
  }
  return static_cast<double>(((y2 - y1) * 12 + m2 - m1) * 30 + d2 - d1);
}

double actualYearLength(double start, double end) {
  const int s = static_cast<int>(std::trunc(start));
  const int e = static_cast<int>(std::trunc(end));
  int y1, m1, d1, y2, m2, d2;
  serialToDate(s, y1, m1, d1);
  serialToDate(e, y2, m2, d2);
  const bool leap1 = isLeapYear1900(y1);
  const bool leap2 = isLeapYear1900(y2);
  int f1 = 0, f2 = 0;
  if (leap1) dateToSerial(y1, 2, 29, f1);
  if (leap2) dateToSerial(y2, 2, 29, f2);
  // The start may be 29 February itself, but the end must lie after it: 15 January to 29 February
  // 2024 gives 365, to 1 March 366. A leap year strictly between the two years is not looked at.
  if (y1 == y2) return leap1 && s <= f1 && f2 < e ? 366.0 : 365.0;
  return (leap1 && s <= f1) || (leap2 && f2 < e) ? 366.0 : 365.0;
}

bool yearFraction(double start, double end, double basis, double& days, double& yearDays) {
  if (!dayCountSerialValid(start) || !dayCountSerialValid(end) || start > end ||
      !basisValid(basis))
    return false;
  const int s = static_cast<int>(std::trunc(start));
  const int e = static_cast<int>(std::trunc(end));
  const int b = static_cast<int>(std::trunc(basis));
  days = e - s;
  switch (b) {
    case 0:
    case 4:
      // Under basis 0 a start on the last day of February is adjusted only if the end is a month
      // end too.
      days = days360(s, e, b, isLastDayOfMonth(e));
      yearDays = 360;
      break;
    case 1:
      yearDays = actualYearLength(s, e);
      break;
    case 2:
      yearDays = 360;
      break;
    default:
      yearDays = 365;
      break;
  }
  return true;
}

// The settlement's month is where a coupon may or may not have been
// reached yet, so its day is compared with the coupon day of that month
// (the maturity's day clamped in the settlement's month).
CouponStep couponStep(int settlement, int maturity, int frequency, bool endOfMonth) {
  int sY, sM, sD, mY, mM, mD;
  serialToDate(settlement, sY, sM, sD);
  serialToDate(maturity, mY, mM, mD);
  const int day = comparedSettlementDay(settlement, sM, sD);
  CouponStep step;
  int year = sY;
  step.count = frequency * (mY - sY);
  int offset = 0;
  // If the coupon in the maturity's month is still ahead this year, the walk starts from last
  // year's, with a year's more coupons to count. offset puts the settlement's month on that year's
  // scale, so January becomes 13.
  if (mM > sM || (mM == sM && clampDayOfMonth(sY, mM, mD, endOfMonth) > day)) {
    year = sY - 1;
    step.count += frequency;
    offset = 12;
  }
  const int late = clampDayOfMonth(sY, sM, mD, endOfMonth) > day ? 1 : 0;
  // reached is the last month whose coupon day is not after settlement. For settlement 20 November
  // 2023, maturity 15 March 2025 and frequency 2, count starts at 4 and reached is 11; one step
  // moves month from 3 to 9 and count to 3.
  int reached = sM + offset - late;
  int month = mM;
  const int periodMonths = 12 / frequency;
  if (frequency != 1) {
    while (month + periodMonths <= reached) {
      month += periodMonths;
      --step.count;
      if (month > 12) {
        month -= 12;
        ++year;
        reached -= 12;
      }
    }
  }
  step.previous = couponSerial(year, month, mD, endOfMonth);
  step.next = shiftedCouponSerial(year, month, periodMonths, mD, endOfMonth);
  return step;
}

// The mirror of couponStep, with the same comparison in the date's month.
CouponStep couponDatesForward(int date, int anchor, int frequency, bool endOfMonth) {
  int sY, sM, sD, mY, mM, mD;
  serialToDate(date, sY, sM, sD);
  serialToDate(anchor, mY, mM, mD);
  const int day = comparedSettlementDay(date, sM, sD);
  CouponStep step;
  int year = sY;
  step.count = frequency * (sY - mY);
  int offset = 0;
  if (mM < sM || (mM == sM && clampDayOfMonth(sY, mM, mD, endOfMonth) < day)) {
    year = sY + 1;
    step.count += frequency;
    offset = -12;
  }
  const int early = clampDayOfMonth(sY, sM, mD, endOfMonth) < day ? 1 : 0;
  // Here reached is the first month whose coupon is not before the date. For 20 November 2023,
  // anchor 15 March 2022 and frequency 2, year is 2024, count 4 and reached 0, so no step is taken
  // and next is 15 March 2024.
  int reached = sM + offset + early;
  int month = mM;
  const int periodMonths = 12 / frequency;
  if (frequency != 1) {
    while (month - periodMonths >= reached) {
      month -= periodMonths;
      --step.count;
      if (month < 1) {
        month += 12;
        --year;
        reached += 12;
      }
    }
  }
  step.next = couponSerial(year, month, mD, endOfMonth);
  step.previous = shiftedCouponSerial(year, month, -periodMonths, mD, endOfMonth);
  return step;
}

bool couponSchedule(double settlement, double maturity, double frequency, double basis,
                    CouponPeriod& period) {
  if (!dayCountSerialValid(settlement) || !dayCountSerialValid(maturity)) return false;
  if (frequency != 1 && frequency != 2 && frequency != 4) return false;
  if (!basisValid(basis)) return false;
  const int s = static_cast<int>(std::trunc(settlement));
  const int m = static_cast<int>(std::trunc(maturity));
  const int f = static_cast<int>(frequency);
  const int b = static_cast<int>(std::trunc(basis));
  const bool endOfMonth = isLastDayOfMonth(m);
  const CouponStep step =
      s < m ? couponStep(s, m, f, endOfMonth) : couponDatesForward(s, m, f, endOfMonth);
  period.couponCount = step.count;
  period.previousCouponDate = step.previous;
  period.nextCouponDate = step.next;
  const double nominal360 = 360.0 / f;
  switch (b) {
    case 0:
    case 4:
      period.accruedDays = days360(step.previous, s, b, endOfMonth);
      period.periodDays = nominal360;
      period.daysToNext = nominal360 - period.accruedDays;
      break;
    default:
      // Under bases 2 and 3 these actual days need not add up to periodDays: 15 September 2023 to
      // 15 March 2024 is 182 days, against 180 or 182.5.
      period.accruedDays = s - step.previous;
      period.daysToNext = step.next - s;
      period.periodDays = b == 1 ? step.next - step.previous : b == 2 ? nominal360 : 365.0 / f;
      break;
  }
  return true;
}

}  // namespace kelvo
