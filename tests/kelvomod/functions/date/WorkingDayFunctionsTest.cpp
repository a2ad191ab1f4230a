/*
 * Checks counting the working days between two dates and stepping a number of working days from
 * one, with fixed or chosen weekends and optional holidays. A test describes its arguments as
 * setters; call builds fresh values, runs the setters on them in order and passes the array to the
 * function. Results land in the one out value, so they must be checked before the next call. Most
 * cases lie in January 2024, which starts on a Monday.
 */
#include "kelvomod/functions/date/WorkingDayFunctions.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DateSerial.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kelvo;
using test::holds;
using test::holdsError;
using test::holdsNumber;

namespace {

double workSerial(int y, int m, int d) {
  int s = 0;
  dateToSerial(y, m, d, s);
  return s;
}

using WorkingDayFunction = Value* (*)(Value*, std::int32_t, Value*, Context*);

class WorkingDayFunctionsTest : public ::testing::Test {
 protected:
  // A call whose arguments are set by the setters, in order.
  Value* call(WorkingDayFunction f, std::vector<std::function<void(Value&)>> setters) {
    // Rebuilt for each call, so nothing set for an earlier call lingers in an argument.
    args = std::vector<Value>(setters.size());
    for (std::size_t i = 0; i < setters.size(); ++i) {
      args[i].setContext(&values.context);
      setters[i](args[i]);
    }
    return f(&out, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
  }
  static std::function<void(Value&)> number(double x) {
    // Captured by value, because the setter runs only after this function has returned.
    return [x](Value& v) { v.setNumber(x); };
  }
  static std::function<void(Value&)> text(std::wstring s) {
    return [s](Value& v) { v.setString(s); };
  }
  // A column of holidays; an element of nan is a text.
  static std::function<void(Value&)> column(std::vector<double> days) {
    return [days](Value& v) {
      v.makeArray(static_cast<std::int32_t>(days.size()), 1);
      for (std::size_t i = 0; i < days.size(); ++i)
        if (std::isnan(days[i]))
          v.array->at(static_cast<std::int32_t>(i), 0).setString(L"x");
        else
          v.array->at(static_cast<std::int32_t>(i), 0).setNumber(days[i]);
    };
  }

  test::RuntimeValues values;
  std::vector<Value> args;
  Value out;
};

const double jan1 = workSerial(2024, 1, 1);
const double jan5 = workSerial(2024, 1, 5);  // a Friday
// A Saturday, with jan7 the Sunday after it; jan1 and jan8 are Mondays.
const double jan6 = workSerial(2024, 1, 6);
const double jan7 = workSerial(2024, 1, 7);
const double jan8 = workSerial(2024, 1, 8);
const double jan31 = workSerial(2024, 1, 31);

}  // namespace

TEST_F(WorkingDayFunctionsTest, NetworkdaysCountsBothEndsLessWeekendsAndDistinctHolidays) {
  // 31 days less four Saturdays and four Sundays leave 23, both end dates included.
  EXPECT_TRUE(holds(call(fnNETWORKDAYS, {number(jan1), number(jan31)}), kind::integer, 23));
  // Swapped dates give the same count with a minus sign.
  EXPECT_TRUE(holds(call(fnNETWORKDAYS, {number(jan31), number(jan1)}), kind::integer, -23));
  EXPECT_TRUE(
      holds(call(fnNETWORKDAYS, {number(jan1), number(jan31), number(jan1)}), kind::integer, 22));
  // jan1 is listed twice but taken off once, and the 0 takes nothing off: 23 - 1 = 22.
  EXPECT_TRUE(holds(call(fnNETWORKDAYS, {number(jan1), number(jan31), column({jan1, jan1, 0})}),
                    kind::integer, 22));
  EXPECT_TRUE(holds(call(fnNETWORKDAYS, {number(jan6), number(jan7)}), kind::integer, 0));
  // A holiday on a Saturday is already left out as weekend and must not be subtracted again.
  EXPECT_TRUE(
      holds(call(fnNETWORKDAYS, {number(jan1), number(jan31), number(jan6)}), kind::integer, 23));
  EXPECT_TRUE(holds(call(fnNETWORKDAYS, {number(1), number(2958465)}), kind::integer,
                    2113190));  // counted day by day in Python
  EXPECT_TRUE(holdsError(call(fnNETWORKDAYS, {number(-1), number(5)}), errorvalue::num));
  EXPECT_TRUE(
      holdsError(call(fnNETWORKDAYS, {number(jan1), number(jan31), column({jan5, std::nan("")})}),
                 errorvalue::value));
  EXPECT_TRUE(holdsError(call(fnNETWORKDAYS, {number(jan1), number(jan31), text(L"x")}),
                         errorvalue::value));
}

TEST_F(WorkingDayFunctionsTest, AnErrorAmongTheHolidaysIsTheResult) {
  Value* r = call(fnNETWORKDAYS, {number(jan1), number(jan31), [](Value& v) {
                                    v.makeArray(2, 1);
                                    // 45300 is 9 January 2024, a usable holiday, so the error in
                                    // the second row must be reached and passed on unchanged.
                                    v.array->at(0, 0).setNumber(45300);
                                    v.array->at(1, 0).setError(errorvalue::div0);
                                  }});
  EXPECT_TRUE(holdsError(r, errorvalue::div0));
}

TEST_F(WorkingDayFunctionsTest, ChosenWeekends) {
  const struct {
    std::function<void(Value&)> weekend;
    double count;
    // 0 means that no error is expected and count is compared; otherwise count only labels a
    // failure.
    ErrorValueCode error;
  } cases[] = {
      {number(11), 27, 0},
      {number(1), 23, 0},
      {text(L"0000000"), 31, 0},
      {text(L"0000011"), 23, 0},
      {text(L"1111111"), 0, errorvalue::value},
      {text(L"111111"), 0, errorvalue::value},
      {text(std::wstring(300, L'0')), 0, errorvalue::value},
      {text(L""), 0, errorvalue::value},
      {number(8), 0, errorvalue::num},
      {number(1e15), 0, errorvalue::num},
  };
  // A weekend is a code or a text of seven digits starting at Monday, where 1 marks a day off.
  // Code 11 frees Sundays only, giving 31 - 4 = 27, and 0000011 equals code 1. Seven ones leave no
  // day to work and are refused with #VALUE!, as is a text of another length; an unknown code is
  // #NUM!.
  for (const auto& c : cases) {
    Value* r = call(fnNETWORKDAYS_INTL, {number(jan1), number(jan31), c.weekend});
    EXPECT_TRUE(c.error ? holdsError(r, c.error) : holds(r, kind::integer, c.count)) << c.count;
  }
  EXPECT_TRUE(holds(call(fnNETWORKDAYS_INTL, {number(jan31), number(jan1), number(1)}),
                    kind::integer, -23));
}

TEST_F(WorkingDayFunctionsTest, WorkdayStepsOverWeekendsAndHolidays) {
  const struct {
    double start, days;
    std::vector<double> holidays;
    double result;
  } cases[] = {
      {jan5, 1, {}, jan8},
      {jan6, 5, {}, workSerial(2024, 1, 12)},
      {jan8, -1, {}, jan5},
      {jan5, 1, {jan8}, workSerial(2024, 1, 9)},
      {jan5, 1, {jan5}, jan8},
      {jan8, -1, {jan5}, workSerial(2024, 1, 4)},
      {jan5, 10, {jan8, workSerial(2024, 1, 9), workSerial(2024, 1, 22)}, workSerial(2024, 1, 24)},
      {jan1, 260, {}, workSerial(2024, 12, 30)},
  };
  // The start day itself is not counted, so making it a holiday changes nothing: 5 January plus 1
  // is still 8 January. With the 8th, 9th and 22nd off, ten days from the 5th are the 10th to
  // 12th, the 15th to 19th, the 23rd and the 24th.
  for (const auto& c : cases) {
    // A case without holidays passes a single 0, which removes no working day, instead of an array
    // with no rows.
    Value* r = call(fnWORKDAY, {number(c.start), number(c.days),
                                column(c.holidays.empty() ? std::vector{0.0} : c.holidays)});
    EXPECT_TRUE(holdsNumber(r, c.result)) << c.start << " " << c.days;
    // The weekend code 1 steps the same days, as an integer.
    r = call(fnWORKDAY_INTL, {number(c.start), number(c.days), number(1),
                              column(c.holidays.empty() ? std::vector{0.0} : c.holidays)});
    EXPECT_TRUE(holds(r, kind::integer, c.result)) << c.start << " " << c.days;
  }
  // Zero days return the start date unchanged, even on a Saturday.
  EXPECT_TRUE(holds(call(fnWORKDAY, {number(jan6), number(0)}), kind::integer, jan6));
  // Code 7 frees Friday and Saturday, so the day after Friday the 5th that counts is Sunday the
  // 7th.
  EXPECT_TRUE(
      holds(call(fnWORKDAY_INTL, {number(jan5), number(1), number(7)}), kind::integer, jan7));
}

TEST_F(WorkingDayFunctionsTest, WorkdayRefusesWhatLeavesTheSerialsWithoutWalkingThere) {
  // The steps leave the serials at either end, and counts such as 1e12 and 1e300 are also beyond a
  // 32-bit integer. A negative start is refused whatever the count.
  for (const auto& [start, days] : std::vector<std::pair<double, double>>{
           {2958465, 1}, {5, -10}, {1, 1e12}, {1, -1e12}, {-1, 5}, {1, 1e300}})
    EXPECT_TRUE(holdsError(call(fnWORKDAY, {number(start), number(days)}), errorvalue::num))
        << start << " " << days;
  // Only Mondays are worked here, so 3,000,000 steps are as many weeks, about 21 million days, far
  // past the last serial.
  EXPECT_TRUE(holdsError(call(fnWORKDAY_INTL, {number(1), number(3e6), text(L"0111111")}),
                         errorvalue::num));
}
