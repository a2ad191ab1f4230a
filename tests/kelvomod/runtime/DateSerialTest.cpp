/*
 * Checks the conversion between calendar dates and day serials, where serial 1 is 1 January 1900
 * and serial 60 is 29 February 1900, along with the weekdays, weeks, names and times derived from
 * serials. Every serial is sent through a round trip, and from 61 on the dates are also compared
 * with Python's calendar by a checksum. Python has no 29 February 1900, so the earlier serials
 * rest on the round trip and the fixed cases. The last test replaces the clock source used by the
 * whole process and puts the system clock back at the end.
 */
#include "kelvomod/runtime/DateSerial.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <string>

using namespace kelvo;

namespace {

// Month and day are passed on unchecked, so that tests can use values such as month 0 or day 0.
int serialOf(int y, int m, int d) {
  int s = 0;
  dateToSerial(y, m, d, s);
  return s;
}

// A checksum of the calendar dates of the serials 61 to 2958465, mixed so
// that any wrong day, month or year changes it.
std::uint64_t mixDate(std::uint64_t sum, std::uint64_t serial, int y, int m, int d) {
  // The date becomes one number, for example 1 March 2024 becomes 20240301.
  const std::uint64_t packed = static_cast<std::uint64_t>(y) * 10000 + m * 100 + d;
  // Sum times 1000003 can exceed 64 bits, and Python's integers do not wrap, so the product needs
  // 128 bits to give the same remainder. The factor made from the serial ties each date to its
  // position, and the + 1 keeps it from being 0 at multiples of 9973.
  const unsigned __int128 mixed =
      static_cast<unsigned __int128>(sum) * 1000003 + packed * (serial % 9973 + 1);
  return static_cast<std::uint64_t>(mixed % 2305843009213693951ULL);
}

// The same checksum computed by Python's datetime, where serial s from 61
// on is 1899-12-30 plus s days.
constexpr const char* kPythonChecksum =
    "/usr/bin/python3 -c \"import datetime as t\n"
    "b=t.date(1899,12,30).toordinal();s=0\n"
    "for n in range(61,2958466):\n"
    "  d=t.date.fromordinal(b+n);s=(s*1000003+(d.year*10000+d.month*100+d.day)*(n%9973+1))"
    "%2305843009213693951\n"
    "print(s)\"";

}  // namespace

TEST(DateSerialTest, EverySerialRoundTripsThroughItsCalendarDate) {
  for (int s = 0; s <= kLastSerial; ++s) {
    int y, m, d;
    serialToDate(s, y, m, d);
    ASSERT_EQ(serialOf(y, m, d), s) << y << "-" << m << "-" << d;
  }
}

TEST(DateSerialTest, CalendarDatesAgreeWithPythonsDatetimeFrom1900March) {
  FILE* pipe = popen(kPythonChecksum, "r");
  ASSERT_NE(pipe, nullptr);
  char line[64] = {};
  // The outcome is only noted here, so that the pipe is closed before a failed assertion can leave
  // the test.
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ASSERT_EQ(pclose(pipe), 0) << "/usr/bin/python3 (which scripts/install-deps installs) failed";
  ASSERT_TRUE(read);
  std::uint64_t sum = 0;
  for (int s = 61; s <= kLastSerial; ++s) {
    int y, m, d;
    serialToDate(s, y, m, d);
    sum = mixDate(sum, static_cast<std::uint64_t>(s), y, m, d);
  }
  // Python's print ends the line with a newline, which is cut off before the comparison. The line
  // is not empty at this point because the read succeeded.
  EXPECT_EQ(std::to_string(sum), std::string(line, std::strlen(line) - 1));
}

TEST(DateSerialTest, SerialsOfTheFirstMonthsAndTheEnds) {
  // Months and days outside their range count on from the year given. Month 0 of 2024 is December
  // 2023, 45292 - 31 = 45261; month 13 is January 2025, 45292 + 366 = 45658; day 0 of March is 29
  // February, 45351.
  const struct {
    int y, m, d, serial;
  } cases[] = {
      {1900, 1, 1, 1},         {1900, 2, 29, 60},    {1900, 3, 1, 61},    {2024, 1, 1, 45292},
      {9999, 12, 31, 2958465}, {1900, 1, 0, 0},      {2024, 0, 1, 45261}, {2024, 13, 1, 45658},
      {2024, 3, 0, 45351},     {2024, -1, 1, 45231}, {1899, 12, 30, -1},  {1899, 1, 1, -364},
      {1900, 0, 1, -30},
  };
  for (const auto& c : cases) EXPECT_EQ(serialOf(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m;
  for (const int s : {0, 60, -1, -364}) {
    int y, m, d;
    serialToDate(s, y, m, d);
    EXPECT_EQ(serialOf(y, m, d), s);
  }
  int y, m, d;
  serialToDate(0, y, m, d);
  // Serial 0 is shown as day 0 of January 1900 and not as 31 December 1899: 1900 * 10000 + 1 * 100
  // + 0 = 19000100.
  EXPECT_EQ(y * 10000 + m * 100 + d, 19000100);
}

TEST(DateSerialTest, HugeYearsSaturateInsteadOfWrapping) {
  EXPECT_EQ(serialOf(2147483647, 12, 31), 2147483647);
  EXPECT_EQ(serialOf(-2147483647, 1, 1), -2147483647 - 1);
  // That many months are about 179 million years, whose days do not fit an int, so the month has
  // to saturate as the year does.
  EXPECT_EQ(serialOf(2024, 2147483647, 1), 2147483647);
}

TEST(DateSerialTest, LeapYearsAndValidDates) {
  EXPECT_TRUE(isLeapYear1900(1900));
  EXPECT_TRUE(isLeapYear1900(2000));
  EXPECT_FALSE(isLeapYear1900(2100));
  // 3700 is divisible by 100 but not by 400.
  EXPECT_FALSE(isLeapYear1900(1800));  // read as 3700
  EXPECT_TRUE(isLeapYear1900(24));     // read as 1924
  EXPECT_TRUE(isValidDate(1900, 2, 29));
  EXPECT_TRUE(isValidDate(2000, 2, 29));
  EXPECT_FALSE(isValidDate(2100, 2, 29));
  EXPECT_FALSE(isValidDate(2023, 4, 31));
  EXPECT_FALSE(isValidDate(10000, 1, 1));
  // Before 1924 lie 24 * 365 = 8760 days and 6 leap days, counting the one in 1900, so 1 January
  // is 8766 + 1.
  EXPECT_EQ(dateSerialChecked(24, 1, 1), 8767);
  // The checked function gives NaN here, although dateToSerial does compute negative serials for
  // other days of 1899.
  EXPECT_TRUE(std::isnan(dateSerialChecked(1899, 12, 31)));
}

TEST(DateSerialTest, WeekdaysInBothNumberings) {
  // Serial 1 counts as a Sunday: 1 when the week starts with Sunday as 1, 7 when it starts with
  // Monday as 1, and 6 when Monday is 0.
  EXPECT_EQ(weekdayOfSerial(1, 1), 1);
  EXPECT_EQ(weekdayOfSerial(1, 2), 7);
  EXPECT_EQ(weekdayOfSerial(1, 3), 6);
  EXPECT_TRUE(std::isnan(weekdayOfSerial(0, 1)));
  EXPECT_TRUE(std::isnan(weekdayOfSerial(5, 4)));
  EXPECT_EQ(isoWeekdayOfSerial(0), 6);
  EXPECT_EQ(isoWeekdayOfSerial(2), 1);
  EXPECT_EQ(isoWeekdayOfSerial(45292), 1);
  // The ISO variant reports bad input as 0, which is no weekday number, where weekdayOfSerial
  // returns NaN.
  EXPECT_EQ(isoWeekdayOfSerial(-1), 0);
  EXPECT_EQ(isoWeekdayOfSerial(NAN), 0);
}

TEST(DateSerialTest, PartsOfSerials) {
  EXPECT_EQ(dayOfSerial(60), 29);
  EXPECT_EQ(monthOfSerial(60), 2);
  EXPECT_EQ(yearOfSerial(0), 1900);
  EXPECT_EQ(dayOfSerial(2958466), 0);
  EXPECT_EQ(dayOfYearOfSerial(serialOf(2024, 12, 31)), 366);
  // Serial 61 is 1 March 1900, day 31 + 29 + 1, so the leap day of 1900 counts here too.
  EXPECT_EQ(dayOfYearOfSerial(61), 61);
  EXPECT_EQ(weekOfYearOfSerial(serialOf(2024, 1, 1)), 1);
  EXPECT_EQ(weekOfYearOfSerial(serialOf(2024, 1, 7)), 1);
  EXPECT_EQ(weekOfYearOfSerial(serialOf(2024, 1, 8)), 2);
  // A week starts on Monday and week 1 holds 1 January, however short it is. In 2023 that day is a
  // Sunday, so week 2 begins on the very next day.
  EXPECT_EQ(weekOfYearOfSerial(serialOf(2023, 1, 1)), 1);
  EXPECT_EQ(weekOfYearOfSerial(serialOf(2023, 1, 2)), 2);
  EXPECT_EQ(weekOfYearOfSerial(serialOf(2024, 12, 31)), 53);
  std::wstring name;
  monthNameOfSerial(45292, name);
  EXPECT_EQ(name, L"January");
  dayNameOfSerial(45292, name);
  EXPECT_EQ(name, L"Monday");
  // The name still holds "Monday"; an invalid serial has to empty it and not leave the old text.
  dayNameOfSerial(-5, name);
  EXPECT_EQ(name, L"");
}

TEST(DateSerialTest, TimesOfDay) {
  int h, m, s;
  splitTimeOfDay(0.5, h, m, s);
  EXPECT_EQ(h * 10000 + m * 100 + s, 120000);
  splitTimeOfDay(0.999988426, h, m, s);
  EXPECT_EQ(h * 10000 + m * 100 + s, 235959);
  // 0.99999 of a day is 86399.136 seconds, beyond the last full second, and comes out as 0:00:00
  // instead of hour 24.
  splitTimeOfDay(0.99999, h, m, s);
  EXPECT_EQ(h + m + s, 0);
  EXPECT_EQ(hourOfTime(45292.75), 18);
  EXPECT_EQ(hourOfTime(-0.25), 0);
  EXPECT_EQ(secondsOfTime(0.5), 43200);
  EXPECT_TRUE(std::isnan(timeToFraction(24, 0, 0)));
  EXPECT_EQ(timeToFraction(12, 0, 0), 0.5);
}

TEST(DateSerialTest, TheClockIsReadOnceWithItsFourDigitYear) {
  // A static counter can be reached from the lambda without a capture.
  static int readings = 0;
  platform::os::ClockSource fixed = platform::os::systemClockSource();
  fixed.calendarSeconds = [] {
    ++readings;
    return std::int64_t{0};
  };
  fixed.toLocalTime = [](std::int64_t, platform::os::LocalTime& out) {
    out = {2100, 3, 1, 23, 59, 59};
    return true;
  };
  platform::os::setClockSource(fixed);
  int y, m, d;
  currentDate(y, m, d);
  EXPECT_EQ(y, 2100);
  // The call to currentDate has already read the clock, so the count starts again for the call
  // under test.
  readings = 0;
  EXPECT_DOUBLE_EQ(currentDateTimeSerial(), dateSerialChecked(2100, 3, 1) + 86399.0 / 86400);
  // With two readings, midnight could fall between them and pair the date of one day with the time
  // of another.
  EXPECT_EQ(readings, 1);
  // The checks after the clock is replaced are nonfatal, so this line is reached even when one
  // fails and later tests get the real clock.
  platform::os::setClockSource(platform::os::systemClockSource());
}
