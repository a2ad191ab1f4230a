/*
 * Converts between calendar dates, 1900-system serials and times of day. Calendar arithmetic runs
 * on a day count from 0000-03-01, to which serials below 0 and from 61 on map by a fixed shift;
 * serials 0 to 60 are handled apart because 1900 has a February 29 here. The date parts of a
 * double serial are read by checking it with isValidSerial, truncating it and calling
 * serialToDate. The time parts come from the value's fraction, split after a near-whole second is
 * rounded up.
 */
#include "kelvomod/runtime/DateSerial.h"

#include "platform/os/Clock.h"

#include <array>
#include <cmath>

namespace kelvo {
namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<const wchar_t*, 12> kMonthNames = {
    L"January", L"February", L"March",     L"April",   L"May",      L"June",
    L"July",    L"August",   L"September", L"October", L"November", L"December"};
constexpr std::array<const wchar_t*, 7> kDayNames = {
    L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday", L"Sunday"};

// Days from 0000-03-01 of the proleptic Gregorian calendar to a date, and
// back (the era arithmetic of 400-year cycles).
std::int64_t gregorianDayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
  // January and February count to the year before, so that the leap day comes last in a year that
  // starts in March and needs no case of its own.
  year -= month <= 2;
  // Rounds down for negative years too: year -1 lies in era -1, as year 399 of that era.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // The product term gives the days before a month counted from March as 0: April, month 1, gives
  // (153 + 2) / 5 = 31.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra;
}

void gregorianDate(std::int64_t dayNumber, int& year, int& month, int& day) {
  const std::int64_t era = (dayNumber >= 0 ? dayNumber : dayNumber - 146096) / 146097;
  const std::int64_t dayOfEra = dayNumber - era * 146097;
  // Takes out the leap days passed so far, so that the division by 365 does not run into the next
  // year: the era's last day, 146096, gives (146096 - 100 + 4 - 1) / 365 = 399.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

// Serial 61 (1900-03-01) and serial -1 (1899-12-30) as Gregorian day
// numbers: from 1900-03-01 on, and before 1900, the serials run with the
// Gregorian calendar.
const std::int64_t kMarch1900 = gregorianDayNumber(1900, 3, 1);
// Stands for serial 0, so that 1899-12-30 comes out as -1.
const std::int64_t kLastDay1899 = gregorianDayNumber(1899, 12, 31);

// Gregorian leap years from year 1 to year n.
std::int64_t gregorianLeapYearsUpTo(std::int64_t n) { return n / 4 - n / 100 + n / 400; }

// The days of the years 1900 to year - 1 by the 1900 rule (1900 has 366).
std::int64_t daysBeforeYear(std::int64_t year) {
  if (year <= 1900) return 0;
  // The final 1 is the extra leap day of 1900, which the Gregorian counts leave out: for 1901 this
  // gives 365 + 460 - 460 + 1 = 366.
  return 365 * (year - 1900) + gregorianLeapYearsUpTo(year - 1) - gregorianLeapYearsUpTo(1899) + 1;
}

bool isLeapYearWide(std::int64_t year) {
  if (year < 1900) year += 1900;
  return year % 4 == 0 && (year % 100 != 0 || year == 1900 || year % 400 == 0);
}

std::int64_t daysBeforeMonth(std::int64_t year, int month) {
  std::int64_t days = 0;
  for (int m = 1; m < month; ++m) days += kMonthLengths[m - 1] + (m == 2 && isLeapYearWide(year));
  return days;
}

int saturateToInt(std::int64_t x) {
  if (x > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (x < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

int wholeSerial(double serial) { return static_cast<int>(std::trunc(serial)); }

// The time of day of a value: its fractional part (negative for a negative
// value).
double fractionOfDay(double value) { return value - std::trunc(value); }

}  // namespace

void dateToSerial(int year, int month, int day, int& serial) {
  // Division truncates toward zero, so a remainder below 1 is moved up by 12 and costs a year:
  // month 0 becomes month 12 of the year before, and month 12 (q = 1, r = 0) stays in its own
  // year.
  const int q = month / 12;
  const int r = month - 12 * q;
  const int normalisedMonth = r >= 1 ? r : r + 12;
  const std::int64_t normalisedYear = static_cast<std::int64_t>(year) + q - (r < 1);
  // Before 1900 the serials count back from 1899-12-31 (serial 0) with the
  // Gregorian calendar, so that such dates come out below 0 for every
  // caller's range check.
  if (normalisedYear < 1900) {
    serial = saturateToInt(gregorianDayNumber(normalisedYear, normalisedMonth, 1) - kLastDay1899 +
                           (static_cast<std::int64_t>(day) - 1));
    return;
  }
  // The day is added as it stands, so one outside the month runs into its neighbours: 1900-03-01
  // gives 0 + 60 + 1 = 61, and day 0 of that month gives 60.
  serial = saturateToInt(daysBeforeYear(normalisedYear) +
                         daysBeforeMonth(normalisedYear, normalisedMonth) + day);
}

void serialToDate(int serial, int& year, int& month, int& day) {
  if (serial == 0) {
    year = 1900, month = 1, day = 0;
  } else if (serial < 0) {
    gregorianDate(kLastDay1899 + serial, year, month, day);
  } else if (serial <= 31) {
    year = 1900, month = 1, day = serial;
  } else if (serial <= 60) {
    year = 1900, month = 2, day = serial - 31;
  } else {
    // Serial 61 is the first after the extra leap day, so it maps to March 1 itself and the real
    // calendar holds from there.
    gregorianDate(kMarch1900 + (serial - 61), year, month, day);
  }
}

bool isLeapYear1900(int year) { return isLeapYearWide(year); }

// The month indexes the table directly, so it must be 1 to 12; isValidDate tests the month before
// it calls this.
int daysInMonth1900(int year, int month) {
  return kMonthLengths[month - 1] + (month == 2 && isLeapYear1900(year));
}

bool isValidDate(int year, int month, int day) {
  return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth1900(year, month);
}

double dateSerialChecked(int year, int month, int day) {
  // Two-digit years belong to the 1900s: 24 is read as 1924, while 100 is left alone and fails the
  // check below.
  if (year >= 0 && year <= 99) year += 1900;
  if (!isValidDate(year, month, day)) return kInvalidDate;
  int serial = 0;
  dateToSerial(year, month, day, serial);
  return serial >= 0 && serial <= kLastSerial ? serial : kInvalidDate;
}

double weekdayOfSerial(int serial, int returnType) {
  if (returnType < 1 || returnType > 3 || serial < 1 || serial > kLastSerial) return kInvalidDate;
  // Serial 1 counts as a Sunday, so the remainder is already the type 1 number, except that
  // Saturday's 0 becomes 7.
  int c = serial % 7;
  if (c == 0) c = 7;
  if (returnType == 1) return c;
  if (returnType == 2) return c == 1 ? 7 : c - 1;
  return c == 1 ? 6 : c - 2;
}

bool isValidSerial(double serial) {
  if (!std::isfinite(serial)) return false;
  // The range test is on the truncated value, so the last day keeps its time of day: 2958465.75 is
  // valid.
  const double whole = std::trunc(serial);
  return whole >= 0 && whole <= kLastSerial;
}

int isoWeekdayOfSerial(double serial) {
  return isValidSerial(serial) ? isoWeekdayOfDay(wholeSerial(serial)) : 0;
}

int isoWeekdayOfDay(std::int64_t serial) {
  // The second remainder brings negative serials into 0 to 6: -1 gives 6, which is Friday, 5, the
  // day before serial 0's Saturday.
  const int a = static_cast<int>((serial % 7 + 7) % 7);
  return a == 0 ? 6 : a == 1 ? 7 : a - 1;
}

int dayOfSerial(double serial) {
  if (!isValidSerial(serial)) return 0;
  int y, m, d;
  serialToDate(wholeSerial(serial), y, m, d);
  return d;
}

int monthOfSerial(double serial) {
  if (!isValidSerial(serial)) return 0;
  int y, m, d;
  serialToDate(wholeSerial(serial), y, m, d);
  return m;
}

int yearOfSerial(double serial) {
  if (!isValidSerial(serial)) return 0;
  int y, m, d;
  serialToDate(wholeSerial(serial), y, m, d);
  return y;
}

int dayOfYearOfSerial(double serial) {
  if (!isValidSerial(serial)) return 0;
  int y, m, d;
  serialToDate(wholeSerial(serial), y, m, d);
  // Follows the 1900 leap rule through daysBeforeMonth, so serial 61 is day 31 + 29 + 1 = 61 of
  // 1900.
  return d + static_cast<int>(daysBeforeMonth(y, m));
}

int weekOfYearOfSerial(double serial) {
  if (!isValidSerial(serial)) return 0;
  const int d = dayOfYearOfSerial(serial);
  const int g = isoWeekdayOfSerial(dateSerialChecked(yearOfSerial(serial), 1, 1));
  // Days of the year before its first Monday, which form a short week 1; 0 when January 1 is
  // itself a Monday.
  const int h = g == 1 ? 0 : 8 - g;
  // Full weeks after the short one, rounded up. With January 1 on a Wednesday, h is 5, and January
  // 6 gives (6 - 5 + 6) / 7 = 1, so week 2.
  const int blocks = d <= h ? 0 : (d - h + 6) / 7;
  return blocks + (h > 0);
}

void monthNameOfSerial(double serial, std::wstring& out) {
  const int m = monthOfSerial(serial);
  out = m == 0 ? L"" : kMonthNames[m - 1];
}

void dayNameOfSerial(double serial, std::wstring& out) {
  const int w = isoWeekdayOfSerial(serial);
  out = w == 0 ? L"" : kDayNames[w - 1];
}

double secondsOfDayFraction(double fraction) {
  // Above the rounding error of a serial of the year 9999 (4.0e-5 s).
  constexpr double kSerialTimeError = 1e-4;
  const double s = 86400 * fraction;
  // Only a value just below a whole second is moved: 35999.99998 becomes 36000, which is 10:00:00,
  // while 35999.5 stays as it is.
  const double whole = std::ceil(s);
  return whole - s < kSerialTimeError ? whole : s;
}

void splitTimeOfDay(double fraction, int& hour, int& minute, int& second) {
  hour = minute = second = 0;
  // Written as a negated range test so that NaN, which fails each comparison, also leaves the
  // parts at 0.
  if (!(fraction >= 0 && fraction <= kLastDayFraction)) return;
  const double s = secondsOfDayFraction(fraction);
  hour = static_cast<int>(s / 3600);
  minute = static_cast<int>((s - 3600.0 * hour) / 60);
  second = static_cast<int>(s - 3600.0 * hour - 60.0 * minute);
  if (second == 60) {
    second = 0;
    ++minute;
  }
}

// Takes a bare fraction: 1.5 gives 0 here, whereas hourOfTime drops the whole days first and gives
// 12.
int secondsOfTime(double fraction) {
  int h, m, s;
  splitTimeOfDay(fraction, h, m, s);
  return 3600 * h + 60 * m + s;
}

int hourOfTime(double value) {
  int h, m, s;
  splitTimeOfDay(fractionOfDay(value), h, m, s);
  return h;
}

int minuteOfTime(double value) {
  int h, m, s;
  splitTimeOfDay(fractionOfDay(value), h, m, s);
  return m;
}

int secondOfTime(double value) {
  int h, m, s;
  splitTimeOfDay(fractionOfDay(value), h, m, s);
  return s;
}

double timeToFraction(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return kInvalidDate;
  // The latest time, 23:59:59, gives 86399 / 86400, which is still within kLastDayFraction and so
  // can be split again.
  return ((3600 * hour + 60 * minute + second) % 86400) / 86400.0;
}

void currentDate(int& year, int& month, int& day) {
  platform::os::LocalTime now;
  platform::os::localTimeNow(now);
  year = now.year, month = now.month, day = now.day;
}

// Pairing this with currentDate can join the date of one day to the time of the next when midnight
// falls between the two readings; currentDateTimeSerial takes both from one.
void currentTime(int& hour, int& minute, int& second) {
  platform::os::LocalTime now;
  platform::os::localTimeNow(now);
  hour = now.hour, minute = now.minute, second = now.second;
}

double currentDateTimeSerial() {
  platform::os::LocalTime now;
  if (!platform::os::localTimeNow(now)) return kInvalidDate;
  const double date = dateSerialChecked(now.year, now.month, now.day);
  const int seconds = 3600 * now.hour + 60 * now.minute + now.second;
  // A NaN date carries through the sum, so a date outside the serial range needs no test of its
  // own.
  return date + (seconds % 86400) / 86400.0;
}

bool shiftMonths(int& year, int& month, double months) {
  // Counts months from year 0 with January as 0, so that the floor below carries the year in both
  // directions: January 2024 less one month is 24287, giving year 2023 and month 12.
  const double shifted = 12.0 * year + (month - 1) + std::trunc(months);
  const double y = std::floor(shifted / 12);
  // Rejects NaN as well and keeps the cast to int in range; year and month are still unchanged at
  // this point.
  if (!(std::fabs(y) < 1e9)) return false;
  year = static_cast<int>(y);
  month = static_cast<int>(shifted - 12 * y) + 1;
  return true;
}

bool truncateToInt(double x, int& out) {
  const double whole = std::trunc(x);
  // The lower limit of int is refused too, since its magnitude is one above the maximum; out is
  // left unchanged on failure.
  if (!(std::fabs(whole) <= std::numeric_limits<int>::max())) return false;
  out = static_cast<int>(whole);
  return true;
}

}  // namespace kelvo
