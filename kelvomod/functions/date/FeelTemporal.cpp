/*
 * Does arithmetic on dates, times of day and durations held as doubles. The whole part of a serial
 * is the day and its fraction the time, while a duration counts either months or seconds, as the
 * yearsMonths flag tells. Time sums are done in whole seconds, 86400 to the day, and divided back
 * into a fraction. Dates that cannot be read or reached come back as kInvalidDate, a NaN that
 * callers must test for.
 */
#include "kelvomod/functions/date/FeelTemporal.h"

#include "kelvomod/runtime/DateSerial.h"

#include <cmath>
#include <cstdint>

namespace kelvo {
namespace {

// A duration as a whole number; false when it lies beyond 2^53 (or is
// NaN), where no date or time could be reached anyway.
bool wholeDuration(double duration, std::int64_t& out) {
  const double whole = std::trunc(duration);
  if (!(std::fabs(whole) <= 9007199254740992.0)) return false;
  out = static_cast<std::int64_t>(whole);
  return true;
}

// A serial truncated and read as a calendar date; false outside -364 to
// 2958465.
bool calendarDateOf(double serial, int& y, int& m, int& d) {
  const double whole = std::trunc(serial);
  if (!(whole >= -364 && whole <= kLastSerial)) return false;
  serialToDate(static_cast<int>(whole), y, m, d);
  return true;
}

// Moves a date by whole months, keeping the day within the month; NaN when
// the date reached is not valid.
double serialAfterMonths(int y, int m, int d, std::int64_t k) {
  // shiftMonths changes y and m in place, so the month length must be taken afterwards: 31 January
  // plus one month becomes the last day of February.
  if (!shiftMonths(y, m, static_cast<double>(k)) || y < 1900 || y > 9999) return kInvalidDate;
  const int lastDay = daysInMonth1900(y, m);
  return dateSerialChecked(y, m, d > lastDay ? lastDay : d);
}

// The serial of a day as a valid date of 1900-01-01 to 9999-12-31, else
// NaN.
double validDay(std::int64_t serial) {
  // Stricter than calendarDateOf: a start date may lie below serial 1, but a result may not.
  return serial >= 1 && serial <= kLastSerial ? static_cast<double>(serial) : kInvalidDate;
}

bool isTimeFraction(double t) { return t >= 0 && t <= kLastDayFraction; }

// An unusable count becomes 0 rather than NaN, so timeAddSeconds then adds nothing and the
// duration parts read 0.
std::int64_t wholeSeconds(double seconds) {
  std::int64_t s = 0;
  return wholeDuration(seconds, s) ? s : 0;
}

}  // namespace

double feelAddDuration(double date, double duration, bool yearsMonths) {
  int y, m, d;
  std::int64_t k = 0;
  if (!calendarDateOf(date, y, m, d) || !wholeDuration(duration, k)) return kInvalidDate;
  if (yearsMonths) return serialAfterMonths(y, m, d, k);
  // The division drops part days toward zero: 90000 seconds add one day, and -3600 move nothing.
  return validDay(static_cast<std::int64_t>(std::trunc(date)) + k / 86400);
}

double feelAddDurationToDateTime(double dateTime, double duration, bool yearsMonths) {
  int y, m, d;
  std::int64_t k = 0;
  if (!calendarDateOf(dateTime, y, m, d) || !wholeDuration(duration, k)) return kInvalidDate;
  const double whole = std::trunc(dateTime);
  const double fraction = dateTime - whole;
  // A NaN from the month shift stays NaN when the fraction is added.
  if (yearsMonths) return serialAfterMonths(y, m, d, k) + fraction;
  const std::int64_t t = secondsOfTime(fraction) + k;
  // Rounds down, so that the seconds left over are never negative: t = -1 gives day -1 and 86399
  // seconds, t = -86400 gives day -1 and 0.
  const std::int64_t days = t >= 0 ? t / 86400 : -((-t + 86399) / 86400);
  const double day = validDay(static_cast<std::int64_t>(whole) + days);
  return day + static_cast<double>(t - 86400 * days) / 86400;
}

double feelMonthsBetween(double a, double b) {
  // Counting always runs from the earlier day to the later, and the sign is put back at the end.
  // The result is positive when b is later, and an unfinished month is not counted: 31 January to
  // 28 February gives 1 - 1 = 0.
  const bool swapped = std::trunc(a) > std::trunc(b);
  int y1, m1, d1, y2, m2, d2;
  if (!calendarDateOf(swapped ? b : a, y1, m1, d1) || !calendarDateOf(swapped ? a : b, y2, m2, d2))
    return kInvalidDate;
  const int months = 12 * (y2 - y1) + m2 - m1 - (d2 < d1);
  return swapped ? -months : months;
}

double feelSecondsBetween(double a, double b) {
  const double wa = std::trunc(a), wb = std::trunc(b);
  // Positive when a is later, the opposite sign to feelMonthsBetween.
  return 86400 * (wa - wb) + secondsOfTime(a - wa) - secondsOfTime(b - wb);
}

double timeAddSeconds(double time, double seconds) {
  if (!isTimeFraction(time)) return kInvalidDate;
  // Wraps around midnight: 23:00 plus 7200 seconds is 82800 + 7200 = 90000, which leaves 3600, or
  // 01:00.
  std::int64_t t = (secondsOfTime(time) + wholeSeconds(seconds) % 86400) % 86400;
  // The remainder keeps the sign of a negative sum: 01:00 less 7200 seconds gives -3600, moved up
  // to 82800, or 23:00.
  if (t < 0) t += 86400;
  return static_cast<double>(t) / 86400;
}

double timeDiffSeconds(double a, double b) {
  if (!isTimeFraction(a) || !isTimeFraction(b)) return kInvalidDate;
  return secondsOfTime(a) - secondsOfTime(b);
}

// Both parts carry the sign: -14 months are -1 year and -2 months.
int durationYears(double months) { return static_cast<int>(wholeSeconds(months) / 12); }
int durationMonths(double months) { return static_cast<int>(wholeSeconds(months) % 12); }
// Each smaller unit takes what the larger ones leave: 93784 seconds are 1 day, 2 hours, 3 minutes
// and 4 seconds.
int durationDays(double seconds) { return static_cast<int>(wholeSeconds(seconds) / 86400); }
int durationHours(double seconds) { return static_cast<int>(wholeSeconds(seconds) % 86400 / 3600); }
int durationMinutes(double seconds) {
  return static_cast<int>(wholeSeconds(seconds) % 86400 % 3600 / 60);
}
int durationSeconds(double seconds) {
  return static_cast<int>(wholeSeconds(seconds) % 86400 % 3600 % 60);
}

bool isOrderedKind(ValueKind k) {
  // The range test relies on the temporal kinds being numbered without a gap from feelDate to
  // feelDaysTime.
  return k == kind::integer || k == kind::number || k == kind::text ||
         (k >= kind::feelDate && k <= kind::feelDaysTime);
}

bool isSameTemporalKind(ValueKind a, ValueKind b) {
  return a == b && a >= kind::feelDate && a <= kind::feelDaysTime;
}

}  // namespace kelvo
