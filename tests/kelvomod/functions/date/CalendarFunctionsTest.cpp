/*
 * Checks the calendar functions on day serials, where 1 is 1 January 1900 and 2958465 is 31
 * December 9999. Expected serials are either written out or computed by calendarSerial, and the
 * fixture wraps numbers as values and calls the functions directly. The cases gather at the edges:
 * the ends of the serial range, 29 February, months of unequal length, and arguments in reverse
 * order. The calls of a test share one result slot, so each result is checked before the next
 * call.
 */
#include "kelvomod/functions/date/CalendarFunctions.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "platform/os/Clock.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using test::holds;
using test::holdsError;
using test::holdsNumber;

namespace {

// The outcome of dateToSerial is not looked at, so this is only for dates that surely have a
// serial.
int calendarSerial(int y, int m, int d) {
  int s = 0;
  dateToSerial(y, m, d, s);
  return s;
}

class CalendarFunctionsTest : public ::testing::Test {
 protected:
  CalendarFunctionsTest() {
    values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  }
  Value& n(double x) { return values.number(x); }
  Value* date(double y, double m, double d) { return fnDATE(&out, &n(y), &n(m), &n(d), ctx()); }
  Value* datedif(int s, int e, const wchar_t* unit) {
    return fnDATEDIF(&out, &n(s), &n(e), &values.text(unit), ctx());
  }
  // An argument-list call over numbers.
  Value* listCall(Value* (*f)(Value*, std::int32_t, Value*, Context*), std::vector<double> args) {
    // Kept in the fixture so that the arguments outlive the call while its result is checked; the
    // next listCall replaces them.
    list = test::numberArguments(values.context, args);
    return f(&out, static_cast<std::int32_t>(list.size()), list.data(), ctx());
  }
  Context* ctx() { return &values.context; }

  // Declared first and so destroyed last, after the argument values that were made with its
  // context.
  test::RuntimeValues values;
  std::vector<Value> list;
  Value out;
};

}  // namespace

TEST_F(CalendarFunctionsTest, DateRollsOverAndRefusesWhatLiesOutsideTheSerials) {
  // Years below 1900 are added to 1900, so 24 is 1924 and 150 is 2050. Month 14 runs on into
  // February 2025, and day 0 of March is 29 February. Serial 60 is 29 February 1900, a day the
  // real calendar lacks. Arguments such as 1e15 do not fit a 32-bit integer and must be refused,
  // not wrapped into some valid date.
  const struct {
    double y, m, d;
    int serial;  // -1: #NUM!
  } cases[] = {
      {2024, 1, 1, 45292},  {24, 1, 1, 8767},        {2024, 14, 1, calendarSerial(2025, 2, 1)},
      {2024, 3, 0, 45351},  {1900, 2, 29, 60},       {1900, 1, 0, 0},
      {150, 1, 1, 54789},   {-5, 1, 1, -1},          {1900, 0, 1, -1},
      {10000, 1, 1, -1},    {1e15, 1, 1, -1},        {2024, 1e15, 1, -1},
      {2024, 1, -1e12, -1}, {9999, 12, 31, 2958465},
  };
  for (const auto& c : cases) {
    if (c.serial < 0)
      EXPECT_TRUE(holdsError(date(c.y, c.m, c.d), errorvalue::num)) << c.y << " " << c.m;
    else
      EXPECT_TRUE(holds(date(c.y, c.m, c.d), kind::integer, c.serial)) << c.y << " " << c.m;
  }
  // A year given as text is refused even though it reads as a number, while an error argument is
  // passed on as it is.
  EXPECT_TRUE(
      holdsError(fnDATE(&out, &values.text(L"2024"), &n(1), &n(1), ctx()), errorvalue::value));
  EXPECT_TRUE(
      holdsError(fnDATE(&out, &n(1), &values.error(errorvalue::na), &n(1), ctx()), errorvalue::na));
}

TEST_F(CalendarFunctionsTest, DateValueReadsTextsAsTheSameSerialsAsDate) {
  // The time of day is cut off. A number outside 1 to 2958465 is a value error here, where DATE
  // reports #NUM!.
  EXPECT_TRUE(holdsNumber(fnDATEVALUE(&out, &n(45292.7), ctx()), 45292));
  EXPECT_TRUE(holdsError(fnDATEVALUE(&out, &n(0), ctx()), errorvalue::value));
  EXPECT_TRUE(holdsError(fnDATEVALUE(&out, &n(2958466), ctx()), errorvalue::value));
  // Before 1900-03-01 the system's conversion runs a day ahead.
  EXPECT_TRUE(holds(fnDATEVALUE(&out, &values.text(L"1900-01-15"), ctx()), kind::integer, 15));
  EXPECT_TRUE(holds(fnDATEVALUE(&out, &values.text(L"1900-02-28"), ctx()), kind::integer, 59));
  // One day after 59 comes 61, because serial 60 belongs to 29 February 1900.
  EXPECT_TRUE(holds(fnDATEVALUE(&out, &values.text(L"1900-03-01"), ctx()), kind::integer, 61));
  EXPECT_TRUE(holds(fnDATEVALUE(&out, &values.text(L"2024-01-01"), ctx()), kind::integer, 45292));
  EXPECT_TRUE(holdsError(fnDATEVALUE(&out, &values.text(L"soon"), ctx()), errorvalue::value));
}

TEST_F(CalendarFunctionsTest, DayMonthAndYear) {
  // The selector passed below is 1 for the year, 2 for the month and 3 for the day. Serial 0 reads
  // as day 0 of January 1900.
  const struct {
    double serial;
    int day, month, year;
  } cases[] = {{0, 0, 1, 1900}, {60, 29, 2, 1900}, {45292.9, 1, 1, 2024}, {2958465, 31, 12, 9999}};
  for (const auto& c : cases) {
    EXPECT_TRUE(holds(fnDAY_MONTH_YEAR(&out, &n(c.serial), 3, ctx()), kind::integer, c.day));
    EXPECT_TRUE(holds(fnDAY_MONTH_YEAR(&out, &n(c.serial), 2, ctx()), kind::integer, c.month));
    EXPECT_TRUE(holds(fnDAY_MONTH_YEAR(&out, &n(c.serial), 1, ctx()), kind::integer, c.year));
  }
  EXPECT_TRUE(holdsError(fnDAY_MONTH_YEAR(&out, &n(-1), 1, ctx()), errorvalue::num));
  EXPECT_TRUE(
      holds(fnDAY_MONTH_YEAR(&out, &values.text(L"2024-02-29"), 3, ctx()), kind::integer, 29));
}

TEST_F(CalendarFunctionsTest, TodayAndNowReadOneFixedClock) {
  platform::os::ClockSource fixed = platform::os::systemClockSource();
  // Ignores the time passed in, so both functions see 18:00 on the same day, and 18 / 24 is the
  // 0.75 expected from NOW.
  fixed.toLocalTime = [](std::int64_t, platform::os::LocalTime& t) {
    t = {2100, 2, 28, 18, 0, 0};
    return true;
  };
  platform::os::setClockSource(fixed);
  const int serial = calendarSerial(2100, 2, 28);
  EXPECT_TRUE(holds(fnTODAY(&out, ctx()), kind::integer, serial));
  EXPECT_TRUE(holdsNumber(fnNOW(&out, ctx()), serial + 0.75));
  // Puts the system clock back for the tests that follow. The checks above do not end the test
  // when they fail, so this line is still reached.
  platform::os::setClockSource(platform::os::systemClockSource());
}

TEST_F(CalendarFunctionsTest, DaysSubtractsWholeDaysAndOtherwiseFollowsSubtraction) {
  // Both serials are cut to whole days first: 45300 - 45292 = 8, where the plain difference would
  // be 8.8.
  EXPECT_TRUE(holds(fnDAYS(&out, &n(45300.9), &n(45292.1)), kind::integer, 8));
  EXPECT_TRUE(holdsError(fnDAYS(&out, &values.error(errorvalue::na), &n(1)), errorvalue::na));
}

TEST_F(CalendarFunctionsTest, DateDifferenceByUnit) {
  const int jan31 = calendarSerial(2024, 1, 31), mar1 = calendarSerial(2024, 3, 1);
  const int dec15 = calendarSerial(2023, 12, 15), jan10 = calendarSerial(2024, 1, 10);
  const int mar15 = calendarSerial(2024, 3, 15), mar10 = calendarSerial(2025, 3, 10);
  // From 31 January to 1 March "md" counts 1, where borrowing the 29 days of February would give 1
  // - 31 + 29 = -1. "yd" crosses the new year: 16 days of December and 10 of January. From 15
  // March to 10 March the twelfth month is not complete, hence 11 months and 0 years.
  const struct {
    int s, e;
    const wchar_t* unit;
    int result;
  } cases[] = {
      {jan31, mar1, L"md", 1}, {dec15, jan10, L"yd", 26}, {mar15, mar10, L"ym", 11},
      {mar15, mar10, L"y", 0}, {mar15, mar10, L"Y", 0},   {mar15, mar10, L"m", 11},
      {jan31, mar1, L"d", 30},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(holds(datedif(c.s, c.e, c.unit), kind::integer, c.result)) << c.unit;
  EXPECT_TRUE(holdsError(datedif(mar1, jan31, L"d"), errorvalue::num));
  EXPECT_TRUE(holdsError(datedif(jan31, mar1, L"w"), errorvalue::value));
  EXPECT_TRUE(holdsError(datedif(-365, mar1, L"d"), errorvalue::num));
  EXPECT_TRUE(holdsError(datedif(1, 2958466, L"d"), errorvalue::num));
  // The lowest start taken is -364, and 1 - (-364) = 365; one day earlier was refused above.
  EXPECT_TRUE(holds(datedif(-364, 1, L"d"), kind::integer, 365));
}

TEST_F(CalendarFunctionsTest, Days360CountsThirtyDayMonthsInEitherOrder) {
  const int jan15 = calendarSerial(2024, 1, 15), mar31 = calendarSerial(2024, 3, 31);
  // A start on day 30 turns the end's 31 into 30, giving 60. From day 15 the 31 counts in full, 60
  // + 31 - 15 = 76, unless the third argument is 1, which makes it 30 and the result 75.
  EXPECT_TRUE(holds(listCall(fnDAYS360, {double(calendarSerial(2024, 1, 30)), double(mar31)}),
                    kind::integer, 60));
  EXPECT_TRUE(holds(listCall(fnDAYS360, {double(jan15), double(mar31)}), kind::integer, 76));
  EXPECT_TRUE(holds(listCall(fnDAYS360, {double(jan15), double(mar31), 1}), kind::integer, 75));
  // A reversed span is negative: -60 for the months and 10 - 15 for the days make -65.
  EXPECT_TRUE(holds(listCall(fnDAYS360, {double(calendarSerial(2024, 3, 15)),
                                         double(calendarSerial(2024, 1, 10))}),
                    kind::integer, -65));
  EXPECT_TRUE(holds(listCall(fnDAYS360, {double(calendarSerial(2025, 1, 10)), double(jan15)}),
                    kind::integer, -355));
  EXPECT_TRUE(holdsError(listCall(fnDAYS360, {-365, 1}), errorvalue::num));
  // No end-of-February rule: 2025-02-28 to 2025-03-01 counts 30 - 28 + 1
  // days (not the spreadsheets' 1: see docs/formulas.md).
  EXPECT_TRUE(holds(listCall(fnDAYS360, {45716, 45717}), kind::integer, 3));
}

TEST_F(CalendarFunctionsTest, YearFractionByBasis) {
  const double jan1 = calendarSerial(2024, 1, 1), dec31 = calendarSerial(2024, 12, 31);
  // The digits in these names are mostly the year: june23 is 1 June 2023, not 23 June.
  const double june23 = calendarSerial(2023, 6, 1), june24 = calendarSerial(2024, 6, 1);
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {jan1, dec31, 1}), 365.0 / 366));
  // Actual/actual within a year: 366 when the span holds a 29 February.
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {june23, june24, 1}), 1));
  // Reversed dates give the same positive fraction, unlike DAYS360.
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {june24, june23, 1}), 1));
  const double march23 = calendarSerial(2023, 3, 1), march24 = calendarSerial(2024, 3, 1);
  const double feb25 = calendarSerial(2025, 2, 1), leapDay = calendarSerial(2024, 2, 29);
  const double feb23 = calendarSerial(2023, 2, 1), jan31of20 = calendarSerial(2020, 1, 31);
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {march23, march24, 1}), 1));
  // The span starts after 29 February 2024, so the year counts 365 days. In the next case it ends
  // on that day, and the divisor is 366.
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {march24, feb25, 1}), 337.0 / 365));
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {march23, leapDay, 1}), 365.0 / 366));
  // Over more than a year: the average length of the years spanned, 2023
  // and 2024 (731 / 2) and 2020 to 2024 (1827 / 5); Gnumeric agrees.
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {feb23, leapDay, 1}), 393.0 / 365.5));
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {jan31of20, dec31, 1}), 1796.0 / (1827.0 / 5)));
  // Without a basis, 31 December counts as day 31 and the span is a full 360 days. Basis 4 takes
  // it as day 30, which leaves 359.
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {jan1, dec31}), 1));
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {jan1, dec31, 2}), 365.0 / 360));
  EXPECT_TRUE(holdsNumber(listCall(fnYEARFRAC, {jan1, dec31, 4}), 359.0 / 360));
  EXPECT_TRUE(holdsError(listCall(fnYEARFRAC, {jan1, dec31, 5}), errorvalue::num));
}

TEST_F(CalendarFunctionsTest, EdateAndEomonthKeepWithinTheMonthAndTheSerials) {
  // A day the target month lacks becomes its last day, so 31 January plus one month is 29
  // February. Going back 1500 months is 125 years and ends in 1899, before the first serial. The
  // last case shows that the highest serial itself is accepted.
  const struct {
    int start;
    double months;
    int edate, eomonth;  // -1: #NUM!
  } cases[] = {
      {calendarSerial(2024, 1, 31), 1, calendarSerial(2024, 2, 29), calendarSerial(2024, 2, 29)},
      {calendarSerial(2024, 3, 31), -1, calendarSerial(2024, 2, 29), calendarSerial(2024, 2, 29)},
      {calendarSerial(2024, 12, 15), 1, calendarSerial(2025, 1, 15), calendarSerial(2025, 1, 31)},
      {calendarSerial(2024, 1, 15), -1, calendarSerial(2023, 12, 15), calendarSerial(2023, 12, 31)},
      {1, -1, -1, -1},
      {45292, -1500, -1, -1},
      {1, 1e15, -1, -1},
      {2958465, 0, 2958465, 2958465},
  };
  for (const auto& c : cases) {
    // Checked before fnEOMONTH is called, since that call is given the same out.
    Value* e = fnEDATE(&out, &n(c.start), &n(c.months), ctx());
    EXPECT_TRUE(c.edate < 0 ? holdsError(e, errorvalue::num) : holds(e, kind::integer, c.edate));
    Value* m = fnEOMONTH(&out, &n(c.start), &n(c.months), ctx());
    EXPECT_TRUE(c.eomonth < 0 ? holdsError(m, errorvalue::num)
                              : holds(m, kind::integer, c.eomonth));
  }
}
