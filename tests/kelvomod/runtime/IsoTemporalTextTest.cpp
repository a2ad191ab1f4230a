/*
 * Checks conversions between ISO 8601 texts and numbers in both directions, with dates as day
 * serials, times as fractions of a day and durations as months or seconds. Parsers report a
 * refused text as NaN, and writers return false. Decimal rounding and the reading of numbers with
 * group separators are tested as well.
 */
#include "kelvomod/runtime/IsoTemporalText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace kelvo;

namespace {

// The double factors keep the division from being done in integers: 1, 2, 3 gives 3723 / 86400.
double fractionOf(int h, int m, int s) { return (3600.0 * h + 60.0 * m + s) / 86400; }

}  // namespace

TEST(IsoTemporalTextTest, DatesWithTheirOpeningsAndRefusals) {
  // A leading @, quotes or d is skipped and a time after T is ignored, so each text gives the same
  // serial.
  for (const wchar_t* text : {L"2024-01-05", L"@2024-01-05", L"@\"2024-01-05\"", L"'2024-01-05'",
                              L"d2024-01-05", L"2024-01-05T10:00:00"})
    EXPECT_EQ(parseIsoDate(text), 45296) << text;
  // The year 24 is read as 1924: 24 * 365 days, 5 leap days, the 29 February 1900 that these
  // serials also count, and 5 days of January make 8771.
  EXPECT_EQ(parseIsoDate(L"24-01-05"), 8771);
  for (const wchar_t* text : {L"2024-02-30", L"1899-12-31", L"2024-01-05X", L"2024-01", L""})
    EXPECT_TRUE(std::isnan(parseIsoDate(text))) << text;
}

TEST(IsoTemporalTextTest, TimesWithZonesAndRefusals) {
  // 10 * 3600 + 20 * 60 + 30 = 37230 seconds.
  const double expected = 37230.0 / 86400;
  // A zone is accepted but does not shift the time, and a fraction of a second is dropped.
  for (const wchar_t* text : {L"10:20:30", L"T10:20:30Z", L"2024-01-05T10:20:30", L"10:20:30+01:00",
                              L"10:20:30-05:30", L"10:20:30.7"})
    EXPECT_EQ(parseIsoTime(text), expected) << text;
  // Seconds are required, and a zone must be complete and within range. 10:20:59.5 is refused
  // although the fraction in 10:20:30.7 is accepted.
  for (const wchar_t* text :
       {L"10:20", L"24:00:00", L"10:20:59.5", L"10:20:30+1", L"10:20:30+01:00x", L"10:20:30+25:00",
        L"10:20:30+01-00", L"10:20:30X"})
    EXPECT_TRUE(std::isnan(parseIsoTime(text))) << text;
}

TEST(IsoTemporalTextTest, DateTimes) {
  EXPECT_EQ(parseIsoDateTime(L"2024-01-05T12:00:00"), 45296.5);
  EXPECT_EQ(parseIsoDateTime(L"2024-01-05 12:00:00"), 45296.5);
  EXPECT_EQ(parseIsoDateTime(L"2024-01-05"), 45296);
  // A blank or an upper-case T may separate date and time, but a lower-case t may not.
  EXPECT_TRUE(std::isnan(parseIsoDateTime(L"2024-01-05t12:00:00")));
}

TEST(IsoTemporalTextTest, DurationsOfBothKinds) {
  // Years and months are counted in months, 12 + 2 = 14, in either order. Days and times are
  // counted in seconds, 86400 + 12 * 3600 = 129600, and 1.9 seconds are cut to 1.
  const struct {
    const wchar_t* text;
    double value;
    bool yearsMonths;
  } cases[] = {
      {L"P1Y2M", 14, true},      {L"P2M1Y", 14, true},        {L"-P1D", -86400, false},
      {L"PT1H30M", 5400, false}, {L"P1DT12H", 129600, false}, {L"PT1.9S", 1, false},
      {L"@\"P1M\"", 1, true},    {L"+PT1M", 60, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so the check passes only if the parser sets
    // it.
    bool yearsMonths = !c.yearsMonths;
    EXPECT_EQ(parseIsoDuration(c.text, yearsMonths), c.value) << c.text;
    EXPECT_EQ(yearsMonths, c.yearsMonths) << c.text;
  }
  // Refused are a mix of years and days, a P or PT with no amount, hours without T, a number too
  // large, an unknown unit and a missing P.
  for (const wchar_t* text : {L"P1Y2D", L"P", L"PT", L"P1H", L"P99999999999Y", L"PT1X", L"1D"}) {
    bool yearsMonths = false;
    EXPECT_TRUE(std::isnan(parseIsoDuration(text, yearsMonths))) << text;
  }
}

TEST(IsoTemporalTextTest, TemporalTextsRecogniseTheirForm) {
  // Type 0 lets the text decide its form, while 1, 2 and 3 ask for a date, a time or a duration.
  // The code reports what was found: 2 number, 4 date, 5 time, 6 date with time, 7 months, 8
  // seconds, and 0 on refusal. An empty text counts as the number 0.
  const struct {
    const wchar_t* text;
    int type;
    double value;
    int code;
  } cases[] = {
      {L"42", 0, 42, 2},
      {L"", 0, 0, 2},
      {L"2024-01-05", 0, 45296, 4},
      {L"2024-01-05T06:00:00", 0, 45296.25, 6},
      {L"06:00:00", 0, 0.25, 5},
      {L"P1M", 0, 1, 7},
      {L"PT1M", 0, 60, 8},
      {L"2024-01-05", 1, 45296, 4},
      {L"06:00:00", 2, 0.25, 5},
      {L"P1M", 3, 1, 7},
  };
  for (const auto& c : cases) {
    int code = -1;
    EXPECT_EQ(parseTemporalText(c.text, code, c.type), c.value) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
  int code = -1;
  EXPECT_TRUE(std::isnan(parseTemporalText(L"hello", code, 0)));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(std::isnan(parseTemporalText(L"42", code, 1)));
  EXPECT_EQ(code, 0);
}

TEST(IsoTemporalTextTest, TextsBeyond255CharactersAreRefusedWhole) {
  // 10 characters and 250 blanks make 260, so the text is over the limit although it opens with a
  // valid date.
  const std::wstring longDate = L"2024-01-05" + std::wstring(250, L' ');
  EXPECT_TRUE(std::isnan(parseIsoDate(longDate)));
  EXPECT_TRUE(std::isnan(parseIsoTime(L"10:20:30" + std::wstring(300, L'Z'))));
  bool yearsMonths = false;
  EXPECT_TRUE(std::isnan(parseIsoDuration(L"P" + std::wstring(400, L'1') + L"Y", yearsMonths)));
  int code = -1;
  EXPECT_TRUE(std::isnan(parseTemporalText(std::wstring(300, L'1'), code, 0)));
  EXPECT_EQ(code, 0);
}

TEST(IsoTemporalTextTest, Writers) {
  std::wstring out;
  EXPECT_TRUE(formatIsoDate(45296, out));
  EXPECT_EQ(out, L"2024-01-05");
  // Serial 0 is written as day 0 of January 1900, the day before serial 1.
  EXPECT_TRUE(formatIsoDate(0, out));
  EXPECT_EQ(out, L"1900-01-00");
  // 2958465 is 9999-12-31, so the next serial has no four-digit year. The refusal also empties the
  // output.
  EXPECT_FALSE(formatIsoDate(2958466, out));
  EXPECT_EQ(out, L"");
  EXPECT_TRUE(formatIsoTime(0.5, out));
  EXPECT_EQ(out, L"12:00:00");
  EXPECT_TRUE(formatIsoTime(fractionOf(1, 2, 3), out));
  EXPECT_EQ(out, L"01:02:03");
  // A time must stay below one whole day.
  EXPECT_FALSE(formatIsoTime(1, out));
  EXPECT_TRUE(formatIsoDateTime(45296.75, out));
  EXPECT_EQ(out, L"2024-01-05T18:00:00");
  // Parts that are zero are left out, so 86401 is P1DT1S, but a zero duration keeps one part, P0M
  // or PT0S. The minus sign goes before the P.
  const struct {
    bool yearsMonths;
    double value;
    const wchar_t* text;
  } durations[] = {
      {true, 0, L"P0M"},       {true, -12, L"-P1Y"},     {true, 14, L"P1Y2M"},
      {false, 0, L"PT0S"},     {false, 86400, L"P1D"},   {false, 86401, L"P1DT1S"},
      {false, 90, L"PT1M30S"}, {false, -3600, L"-PT1H"},
  };
  for (const auto& d : durations) {
    EXPECT_TRUE(formatIsoDuration(d.yearsMonths, d.value, out));
    EXPECT_EQ(out, d.text);
  }
  EXPECT_FALSE(formatIsoDuration(false, NAN, out));
}

TEST(IsoTemporalTextTest, FeelDecimalRoundsHalfAwayFromZero) {
  EXPECT_DOUBLE_EQ(feelDecimal(1.0 / 3, 2), 0.33);
  EXPECT_EQ(feelDecimal(2.5, 0), 3);
  EXPECT_EQ(feelDecimal(-2.5, 0), -3);
  EXPECT_EQ(feelDecimal(0.7, 0), 1);
  EXPECT_DOUBLE_EQ(feelDecimal(1.05, 1), 1.1);
  // A negative scale rounds to the left of the point, here to hundreds.
  EXPECT_EQ(feelDecimal(1234, -2), 1200);
  // These scales lie one step outside FEEL's range of -6111 to 6176.
  EXPECT_TRUE(std::isnan(feelDecimal(1, 6177)));
  EXPECT_TRUE(std::isnan(feelDecimal(1, -6112)));
}

TEST(IsoTemporalTextTest, GroupedNumbers) {
  // The group separator is passed first, then the decimal separator.
  EXPECT_EQ(parseGroupedNumber(L"1.234,5", L".", L","), 1234.5);
  EXPECT_EQ(parseGroupedNumber(L"1 000", L" ", L"."), 1000);
  EXPECT_EQ(parseGroupedNumber(L"1,234,567.25", L",", L"."), 1234567.25);
  // Using one separator for both roles is refused, as are a semicolon for grouping and a trailing
  // letter.
  EXPECT_TRUE(std::isnan(parseGroupedNumber(L"1.000", L".", L".")));
  EXPECT_TRUE(std::isnan(parseGroupedNumber(L"1;000", L";", L".")));
  EXPECT_TRUE(std::isnan(parseGroupedNumber(L"1.2x", L",", L".")));
}
