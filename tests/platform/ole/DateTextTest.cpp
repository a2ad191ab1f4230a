/*
 * Checks how date and time texts become serial day numbers, with the time of day as the fraction.
 * Two helpers run lists of texts through parseDateText under a given locale: one expects success
 * and a value, the other a particular failure status. The tests go from accepted forms over
 * calendar limits and times to refused texts and the effect of the locale.
 */
#include "platform/ole/DateText.h"

#include <gtest/gtest.h>

using namespace platform::ole;

namespace {

// Expected serials are (date - date(1899, 12, 30)).days from Python's
// datetime module, which counts the proleptic Gregorian calendar.
struct DateCase {
  const wchar_t* text;
  double expected;
};

void expectDates(const Locale& locale, std::initializer_list<DateCase> cases) {
  for (const DateCase& c : cases) {
    // No expected serial is negative, so -1 shows up if the parser reports success without writing
    // a value.
    double out = -1;
    EXPECT_EQ(parseDateText(c.text, locale, out), ConversionStatus::Ok) << c.text;
    EXPECT_DOUBLE_EQ(out, c.expected) << c.text;
  }
}

void expectFailures(const Locale& locale, ConversionStatus status,
                    std::initializer_list<const wchar_t*> texts) {
  for (const wchar_t* text : texts) {
    double out = -1;
    EXPECT_EQ(parseDateText(text, locale, out), status) << text;
    // A failed parse must leave the caller's value as it was.
    EXPECT_EQ(out, -1) << text;
  }
}

}  // namespace

TEST(DateText, ReadsIsoNumericAndNamedForms) {
  // Two-digit years turn over between 29 and 30: 12/31/29 is in 2029, while 1/1/30 is in 1930.
  expectDates(Locale(), {
      {L"2024-01-31", 45322},        {L"2024/1/31", 45322},       {L"1/31/2024", 45322},
      {L"01/31/2024", 45322},        {L"1-31-2024", 45322},       {L"  1/5/2024  ", 45296},
      {L"Jan 5 2024", 45296},        {L"January 5, 2024", 45296}, {L"5 January 2024", 45296},
      {L"5-Jan-2024", 45296},        {L"2024-Jan-05", 45296},     {L"JANUARY 5,2024", 45296},
      {L"jan 5 , 2024", 45296},      {L"1/5/24", 45296},          {L"1/1/30", 10959},
      {L"12/31/29", 47483},          {L"12/31/99", 36525},
  });
}

TEST(DateText, CalendarBoundaries) {
  expectDates(Locale(), {
      {L"1899-12-31", 1},  // the first serial
      {L"1900-01-01", 2},
      {L"1900-02-28", 60},
      {L"1900-03-01", 61},  // 1900 is not a leap year in this count
      {L"2000-02-29", 36585},
      {L"2024-02-29", 45351},
      {L"9999-12-31", 2958465},  // the last serial
  });
  expectFailures(Locale(), ConversionStatus::TypeMismatch,
                 {L"1900-02-29", L"2023-02-29", L"2100-02-29", L"2024-04-31", L"2024-13-01",
                  L"2024-00-10", L"2024-01-00", L"2024-01-32"});
  // These days exist but come before serial 1, so they overflow, whereas a day missing from the
  // calendar is a type mismatch.
  expectFailures(Locale(), ConversionStatus::Overflow,
                 {L"1899-12-30", L"1899-01-01", L"0100-01-01"});
}

TEST(DateText, TimeOfDayAloneOrAfterADate) {
  // A time alone gives a fraction from 0 up to but not including 1. With AM or PM the hour runs
  // from 1 to 12: 12:00 AM is 0 and 12:30 pm is 12.5 hours, while 0:30 AM and 13:00 PM are
  // refused.
  expectDates(Locale(), {
      {L"12:00", 0.5},
      {L"0:1:30", 90.0 / 86400},
      {L"6:30", 6.5 / 24},
      {L"23:59:59", 86399.0 / 86400},
      {L"12:00 AM", 0},
      {L"12:30 pm", 12.5 / 24},
      {L"1:15:00 PM", 13.25 / 24},
      {L"11:00am", 11.0 / 24},
      {L"2024-01-05 18:00", 45296.75},
      {L"Jan 5, 2024 6:00 PM", 45296.75},
      {L"9999-12-31 12:00", 2958465.5},
  });
  expectFailures(Locale(), ConversionStatus::TypeMismatch,
                 {L"24:00", L"10:60", L"10:30:60", L"0:30 AM", L"13:00 PM", L"10:", L"10:30:",
                  L"1:2:3:4", L":30", L"10:30.5", L"10:30 XM", L"2024-01-0510:30",
                  L"2024-01-05T10:30", L"100:00", L"10:30 2024-01-05"});
}

TEST(DateText, RefusesTextsThatAreNoDates) {
  // Plain numbers are refused too, so 42 is not read as a serial. 13/13/2024 fails because neither
  // order of day and month fits.
  expectFailures(Locale(), ConversionStatus::TypeMismatch,
                 {L"",
                  L"  ",
                  L"abc",
                  L"42",
                  L"3.5",
                  L"1/5",
                  L"1/5/2024/7",
                  L"1/5-2024",
                  L"1.5.2024",
                  L"1 / 5 / 2024",
                  L"Janu 5 2024",
                  L"Jan 2024",
                  L"5 2024 Jan",
                  L"Jan 5 Feb",
                  L"Jan 5 2024 extra",
                  L"TRUE",
                  L"1/5/20245",
                  L"123/5/2024",
                  L"Jan -5 2024",
                  L"13/13/2024",
                  L"Jan 32 2024"});
}

TEST(DateText, FollowsTheLocaleDateOrderAndSeparator) {
  Locale dayFirst;
  dayFirst.dateOrder = DateOrder::DayMonthYear;
  dayFirst.dateSeparator = L'.';
  // The locale's separator is accepted beside the slash, and a text starting with a four-digit
  // year is read year first whatever the locale's order.
  expectDates(dayFirst, {
      {L"31.1.2024", 45322},
      {L"5/1/2024", 45296},   // fifth of January
      {L"5/13/2020", 43964},  // no 13th month: read month first instead
      {L"2024-01-05", 45296},
  });
  Locale yearFirst;
  yearFirst.dateOrder = DateOrder::YearMonthDay;
  // Only this order reads 24/1/5 as the fifth of January 2024.
  expectDates(yearFirst, {{L"24/1/5", 45296}, {L"2024/1/5", 45296}});
  // In month-first order, 13/5/2020 can only be the thirteenth of May.
  expectDates(Locale(), {{L"13/5/2020", 43964}});
}
