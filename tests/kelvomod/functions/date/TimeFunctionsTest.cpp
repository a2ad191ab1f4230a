/*
 * Checks the functions that split a serial into hour, minute and second, build or read a time of
 * day, and number weekdays and weeks. The fixture passes arguments made in one runtime context and
 * lets the functions write into a single out value, so a result has to be checked before the next
 * call overwrites it. The week tables use an expected 0 to mean a #NUM! error. Text times are
 * mostly tested as whole formulas, because the bare context of the fixture reads no text.
 */
#include "kelvomod/functions/date/TimeFunctions.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DateSerial.h"
#include "support/FakeWorkbook.h"
#include "support/FormulaCase.h"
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

int timeTestSerial(int y, int m, int d) {
  int s = 0;
  dateToSerial(y, m, d, s);
  return s;
}

// Gives the fraction of a day: 10:20:30.6 is 37230.6 / 86400.
double clockTime(int h, int m, double s) { return (3600.0 * h + 60.0 * m + s) / 86400; }

class TimeFunctionsTest : public ::testing::Test {
 protected:
  Value& n(double x) { return values.number(x); }
  Value* time(double h, double m, double s) { return fnTIME(&out, &n(h), &n(m), &n(s), ctx()); }
  // Replaces args and has f write into out, so an earlier result does not survive this call.
  Value* weekCall(Value* (*f)(Value*, std::int32_t, Value*, Context*), double serial, double type) {
    args = test::numberArguments(values.context, {serial, type});
    return f(&out, 2, args.data(), ctx());
  }
  Context* ctx() { return &values.context; }

  test::RuntimeValues values;
  std::vector<Value> args;
  Value out;
};

}  // namespace

TEST_F(TimeFunctionsTest, HourMinuteAndSecondRoundTheSecondsAndCarryWithoutReaching60) {
  const struct {
    double x;
    int hour;
    double minute, second;
  } cases[] = {
      {0.75, 18, 0, 0},
      {45292.999999, 23, 0, 0},  // 23:59:59.91 rounds to 60 seconds, carried and wrapped
      {clockTime(10, 20, 30.6), 10, 20, 31},
      {clockTime(10, 20, 30.5), 10, 20, 30},
      {clockTime(10, 20, 59.7), 10, 21, 0},
      {clockTime(10, 59, 59.7), 10, 0, 0},  // the carry wraps past minute 59
  };
  // Seconds round to the nearest whole, with 30.5 going down to 30 and 30.6 up to 31. A carry to
  // 60 moves the minute but not the hour: 10:59:59.7 reads as hour 10, minute 0, second 0, not as
  // 11:00:00.
  for (const auto& c : cases) {
    EXPECT_TRUE(holds(fnHOUR(&out, &n(c.x), ctx()), kind::integer, c.hour)) << c.x;
    EXPECT_TRUE(holdsNumber(fnMINUTE(&out, &n(c.x), ctx()), c.minute)) << c.x;
    EXPECT_TRUE(holdsNumber(fnSECOND(&out, &n(c.x), ctx()), c.second)) << c.x;
  }
  EXPECT_TRUE(holdsNumber(fnSECOND(&out, &n(clockTime(10, 20, 30) + 0.5 / 86400), ctx()), 30));
  EXPECT_TRUE(holdsError(fnHOUR(&out, &values.text(L"10:00:00"), ctx()), errorvalue::value));
  EXPECT_TRUE(holdsError(fnHOUR(&out, &n(-0.5), ctx()), errorvalue::num));
  // 2958466 is the day after 31 December 9999, one past the last serial.
  EXPECT_TRUE(holdsError(fnMINUTE(&out, &n(2958466), ctx()), errorvalue::num));
}

TEST_F(TimeFunctionsTest, TimeWrapsWholeDaysAndRefusesArgumentsBeyond32Bits) {
  EXPECT_TRUE(holdsNumber(time(25, 0, 0), 1.0 / 24));
  // 90 minutes are accepted and carried into the hours: 5400 / 86400 is 0.0625.
  EXPECT_TRUE(holdsNumber(time(0, 90, 0), 0.0625));
  // A negative total is a negative fraction (the spreadsheets' #NUM! is
  // not taken: see docs/formulas.md).
  EXPECT_TRUE(holdsNumber(time(0, 0, -1), -1.0 / 86400));
  // 2147483647 hours would overflow 32-bit seconds: summed in 64 bits.
  EXPECT_TRUE(holdsNumber(time(2147483647, 0, 0), (2147483647LL * 3600 % 86400) / 86400.0));
  EXPECT_TRUE(holdsError(time(2147483648.0, 0, 0), errorvalue::num));
  // The lower bound is exclusive: -2147483648 would fit a signed 32-bit integer but is refused
  // too.
  EXPECT_TRUE(holdsError(time(-2147483648.0, 0, 0), errorvalue::num));
  EXPECT_TRUE(holdsError(fnTIME(&out, &values.text(L"1"), &n(0), &n(0), ctx()), errorvalue::value));
}

TEST_F(TimeFunctionsTest, TimeValueKeepsTheFractionOfADay) {
  EXPECT_TRUE(holdsNumber(fnTIMEVALUE(&out, &n(45292.25), ctx()), 0.25));
  // A negative serial is a #VALUE! error here, whereas HOUR answers #NUM!.
  EXPECT_TRUE(holdsError(fnTIMEVALUE(&out, &n(-0.25), ctx()), errorvalue::value));
  // A context with neither a workbook model nor a reference namer reads no
  // text.
  EXPECT_TRUE(holdsError(fnTIMEVALUE(&out, &values.text(L"12:00:00"), ctx()), errorvalue::value));
}

// Time texts as both spreadsheets read them (Gnumeric, ssconvert --recalc):
// one colon is hours and minutes, with a fraction of a second minutes and
// seconds; TIMEVALUE keeps the time of day, so 24:00 is 0.
TEST(TimeValueTexts, OneColonIsHoursAndMinutes) {
  using test::err;
  using test::num;
  // Hours may pass 24 and wrap, but minutes may not reach 60, so 25:00 is read and 12:75 is an
  // error. 1:30.5 is 90.5 seconds, or 90.5 / 86400. The last row checks that adding 0 to a time
  // text reads it the same way.
  const test::FormulaCase cases[] = {
      {L"TIMEVALUE(\"12:30\")", num(0.5208333333333333333)},
      {L"TIMEVALUE(\"0:45\")", num(0.03125)},
      {L"TIMEVALUE(\"24:00\")", num(0)},
      // 25 hours less the whole day, in doubles.
      {L"TIMEVALUE(\"25:00\")", num(0.04166666666666666663), 1e-14},
      {L"TIMEVALUE(\"1:30.5\")", num(0.0010474537037037037037)},
      {L"TIMEVALUE(\"12:30:15\")", num(0.52100694444444444446)},
      {L"TIMEVALUE(\"12:75\")", err(errorvalue::value)},
      {L"\"12:30\"+0", num(0.5208333333333333333)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

TEST_F(TimeFunctionsTest, WeekdayInEveryReturnType) {
  const struct {
    double serial, type;
    // Type 3 numbers the days from 0, so a row expecting its Monday could not be written with this
    // marker.
    int result;  // 0: #NUM!
  } cases[] = {
      {1, 1, 1}, {1, 2, 7}, {1, 3, 6},  {2, 11, 1},      {2, 17, 2},   {45292, 1, 2},
      {0, 1, 0}, {5, 4, 0}, {5, 18, 0}, {2958466, 1, 0}, {5, 1e15, 0},
  };
  // Serial 1 counts as a Sunday: 1 when the week starts on Sunday (type 1), 7 when it starts on
  // Monday (type 2), and 6 when Monday is 0 (type 3). Serial 0 and types 4 and 18 are refused.
  for (const auto& c : cases) {
    Value* r = weekCall(fnWEEKDAY, c.serial, c.type);
    EXPECT_TRUE(c.result ? holds(r, kind::integer, c.result) : holdsError(r, errorvalue::num))
        << c.serial << " " << c.type;
  }
}

TEST_F(TimeFunctionsTest, WeekNumbersFromTheirFirstWeekday) {
  const struct {
    int serial;
    double type;
    int week;  // 0: #NUM!
  } cases[] = {
      {timeTestSerial(2023, 1, 1), 1, 1},    {timeTestSerial(2023, 1, 8), 1, 2},
      {timeTestSerial(2023, 1, 2), 2, 2},    {timeTestSerial(2021, 1, 1), 21, 53},
      {timeTestSerial(2024, 12, 31), 1, 53}, {timeTestSerial(2024, 1, 7), 11, 1},
      {timeTestSerial(2024, 1, 7), 17, 2},   {timeTestSerial(2024, 1, 1), 3, 0},
  };
  // Week 1 holds 1 January however short it is, and the next starts on the type's first weekday. 7
  // January 2024 is a Sunday, so it ends week 1 under type 11 (Monday) and opens week 2 under type
  // 17 (Sunday). Type 21 follows the ISO rule, which puts 1 January 2021 in week 53.
  for (const auto& c : cases) {
    Value* r = weekCall(fnWEEKNUM, c.serial, c.type);
    EXPECT_TRUE(c.week ? holds(r, kind::integer, c.week) : holdsError(r, errorvalue::num))
        << c.serial << " " << c.type;
  }
}

TEST_F(TimeFunctionsTest, IsoWeekNumbers) {
  const struct {
    int serial, week;
  } cases[] = {
      {timeTestSerial(2021, 1, 3), 53},   {timeTestSerial(2024, 12, 30), 1},
      {timeTestSerial(2026, 1, 1), 1},    {timeTestSerial(2021, 1, 4), 1},
      {timeTestSerial(2020, 12, 31), 53}, {timeTestSerial(2023, 1, 1), 52},
  };
  // An ISO week belongs to the year of its Thursday. 30 December 2024 is a Monday whose Thursday
  // is 2 January 2025, hence week 1; 1 January 2023 is a Sunday and closes week 52 of 2022.
  for (const auto& c : cases)
    EXPECT_TRUE(holds(fnISOWEEKNUM(&out, &n(c.serial)), kind::integer, c.week)) << c.serial;
  EXPECT_TRUE(holdsError(fnISOWEEKNUM(&out, &n(-1)), errorvalue::num));
}

TEST_F(TimeFunctionsTest, AnOlderWorkbookVersionRefusesTheNewerReturnTypes) {
  // The version is taken from the workbook attached to the context. The other tests attach none,
  // and there types 11 and 21 are accepted.
  test::attachFakeWorkbook(values.context).applicationVersion = 12;
  EXPECT_TRUE(holdsError(weekCall(fnWEEKDAY, 2, 11), errorvalue::num));
  EXPECT_TRUE(holds(weekCall(fnWEEKDAY, 2, 2), kind::integer, 1));
  EXPECT_TRUE(holdsError(weekCall(fnWEEKNUM, 45292, 21), errorvalue::num));
  EXPECT_TRUE(holds(weekCall(fnWEEKNUM, 45292, 2), kind::integer, 1));
}
