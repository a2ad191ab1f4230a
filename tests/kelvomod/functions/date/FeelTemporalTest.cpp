/*
 * Checks date and time arithmetic on day serials, whose whole part is the day and whose fraction
 * is the time of day, and then how runtime values match ranges, nulls and rows. The arithmetic
 * tests call plain functions and expect NaN for what is refused. The matching tests go through a
 * fixture that builds values in one shared context. A match there gives two results: the returned
 * bool, and the kind left in out, which tells a decided false from an undecided one.
 */
#include "kelvomod/functions/date/FeelTemporal.h"

#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/FeelRange.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;

namespace {

double feelSerial(int y, int m, int d) { return dateSerialChecked(y, m, d); }

}  // namespace

TEST(FeelTemporalTest, DurationsAddedToDates) {
  const struct {
    // duration counts months when yearsMonths is true and seconds when it is false. A month step
    // keeps the day of the month or falls back to the month's last day, so 31 January 2024 plus 1
    // gives 29 February. A seconds step moves whole days only: 20 * 86400 goes from 15 January to
    // 4 February, while 3600 leaves the date unchanged.
    double date, duration;
    bool yearsMonths;
    double result;
  } cases[] = {
      {feelSerial(2024, 1, 31), 1, true, feelSerial(2024, 2, 29)},
      {feelSerial(2023, 1, 31), 1, true, feelSerial(2023, 2, 28)},
      {feelSerial(2023, 11, 15), 1, true, feelSerial(2023, 12, 15)},
      {feelSerial(2024, 1, 15), -1, true, feelSerial(2023, 12, 15)},
      {feelSerial(2024, 12, 15), 12, true, feelSerial(2025, 12, 15)},
      {feelSerial(2024, 3, 31), 1, true, feelSerial(2024, 4, 30)},
      {feelSerial(2024, 1, 31), 86400, false, feelSerial(2024, 2, 1)},
      {feelSerial(2024, 1, 15), 20 * 86400, false, feelSerial(2024, 2, 4)},
      {feelSerial(2024, 1, 15), 3600, false, feelSerial(2024, 1, 15)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(feelAddDuration(c.date, c.duration, c.yearsMonths), c.result) << c.date;
  // 2958465 is 31 December 9999, the last serial, so one more day has no result.
  EXPECT_TRUE(std::isnan(feelAddDuration(2958465, 86400, false)));
  EXPECT_TRUE(std::isnan(feelAddDuration(45292, 1e300, true)));
  // 1500 months are 125 years, which would take 1 January 2024 back to 1899, before the serials
  // begin.
  EXPECT_TRUE(std::isnan(feelAddDuration(45292, -1500, true)));
}

TEST(FeelTemporalTest, DurationsAddedToDateTimesAndTimes) {
  // 23:00 plus two hours crosses midnight into 1 February at 01:00. The comparison allows for
  // rounding, since 1/24 has no exact double.
  EXPECT_DOUBLE_EQ(feelAddDurationToDateTime(feelSerial(2024, 1, 31) + 23.0 / 24, 7200, false),
                   feelSerial(2024, 2, 1) + 1.0 / 24);
  EXPECT_DOUBLE_EQ(feelAddDurationToDateTime(feelSerial(2024, 1, 1) + 0.5 / 24, -3600, false),
                   feelSerial(2023, 12, 31) + 23.5 / 24);
  // The month step shortens the day to the 29th but must keep the 06:00 in the fraction.
  EXPECT_DOUBLE_EQ(feelAddDurationToDateTime(feelSerial(2024, 1, 31) + 0.25, 1, true),
                   feelSerial(2024, 2, 29) + 0.25);
  EXPECT_DOUBLE_EQ(timeAddSeconds(0, 3600), 1.0 / 24);
  // A time of day has no date to carry into, so 23:00 plus two hours wraps to 01:00.
  EXPECT_DOUBLE_EQ(timeAddSeconds(23.0 / 24, 7200), 1.0 / 24);
  EXPECT_DOUBLE_EQ(timeAddSeconds(0, -1), 86399.0 / 86400);
  // A time must lie within one day; 1.5 is refused rather than wrapped.
  EXPECT_TRUE(std::isnan(timeAddSeconds(1.5, 1)));
  EXPECT_EQ(timeDiffSeconds(0, 1.0 / 24), -3600);
  EXPECT_TRUE(std::isnan(timeDiffSeconds(0, -0.5)));
}

TEST(FeelTemporalTest, DifferencesAndDurationParts) {
  // Only completed months count: the 29th has not reached the 31st, so the result is 0 although
  // adding a month to 31 January gives this same date.
  EXPECT_EQ(feelMonthsBetween(feelSerial(2024, 1, 31), feelSerial(2024, 2, 29)), 0);
  EXPECT_EQ(feelMonthsBetween(feelSerial(2024, 1, 15), feelSerial(2024, 3, 15)), 2);
  EXPECT_EQ(feelMonthsBetween(feelSerial(2024, 3, 15), feelSerial(2024, 1, 15)), -2);
  // The first argument is the later one here, the reverse of feelMonthsBetween: 45293.5 - 45292.25
  // is 1.25 days, or 108000 seconds.
  EXPECT_EQ(feelSecondsBetween(45293.5, 45292.25), 86400 + 6 * 3600);
  // -90061 is -(86400 + 3600 + 60 + 1). The parts truncate toward zero and keep the sign; rounding
  // down would give -2 days.
  EXPECT_EQ(durationDays(-90061), -1);
  EXPECT_EQ(durationHours(-90061), -1);
  EXPECT_EQ(durationMinutes(-90061), -1);
  EXPECT_EQ(durationSeconds(-90061), -1);
  EXPECT_EQ(durationYears(-14), -1);
  EXPECT_EQ(durationMonths(-14), -2);
}

TEST(FeelTemporalTest, OrderedAndTemporalKinds) {
  EXPECT_TRUE(isOrderedKind(kind::text));
  EXPECT_TRUE(isOrderedKind(kind::feelDaysTime));
  EXPECT_FALSE(isOrderedKind(kind::boolean));
  EXPECT_TRUE(isSameTemporalKind(kind::feelDate, kind::feelDate));
  EXPECT_FALSE(isSameTemporalKind(kind::feelDate, kind::feelDateTime));
  // Equal kinds are not enough: number is no temporal kind.
  EXPECT_FALSE(isSameTemporalKind(kind::number, kind::number));
}

namespace {

class ValueMatchingTest : public ::testing::Test {
 protected:
  Value& range(double start, double end, bool startIncluded, bool endIncluded) {
    Value& v = values.make();
    FeelRange r;
    r.start = start;
    r.end = end;
    r.startIncluded = startIncluded;
    r.endIncluded = endIncluded;
    r.endpointKind = kind::integer;
    v.assign(r);
    return v;
  }
  Value& textRange(const std::wstring& start, const std::wstring& end) {
    Value& v = values.make();
    FeelRange r;
    // An ordered comparison with NaN is false, so a match that used the numeric ends instead of
    // the texts could not succeed.
    r.start = r.end = NAN;
    r.startText = start;
    r.endText = end;
    r.endpointKind = kind::text;
    v.assign(r);
    return v;
  }
  Value& null() { return values.ofKind(kind::feelNull); }
  Value& rows(std::initializer_list<std::initializer_list<int>> table) {
    Value& v = values.make();
    // The width comes from the first row, so the table needs at least one row and no later row may
    // be longer.
    v.makeArray(static_cast<std::int32_t>(table.size()),
                static_cast<std::int32_t>(table.begin()->size()));
    std::int32_t r = 0;
    for (const auto& row : table) {
      std::int32_t c = 0;
      for (int x : row) v.array->at(r, c++).setInteger(x);
      ++r;
    }
    return v;
  }

  // Declared before out, which takes the address of this object's context when it is constructed.
  test::RuntimeValues values;
  Value out{&values.context};
};

}  // namespace

TEST_F(ValueMatchingTest, RangesAndNulls) {
  EXPECT_FALSE(values.integer(5).matchesValue(range(1, 5, true, false), out));
  EXPECT_EQ(out.kind, kind::boolean);
  EXPECT_TRUE(values.integer(5).matchesValue(range(1, 5, true, true), out));
  EXPECT_FALSE(values.integer(1).matchesValue(range(1, 5, false, true), out));
  EXPECT_TRUE(values.number(7).matchesValue(range(1, INFINITY, true, true), out));
  EXPECT_FALSE(values.text(L"3").matchesValue(range(1, 5, true, true), out));
  EXPECT_TRUE(values.text(L"b").matchesValue(textRange(L"a", L"c"), out));
  EXPECT_FALSE(values.text(L"d").matchesValue(textRange(L"a", L"c"), out));
  EXPECT_TRUE(null().matchesValue(null(), out));
  // Null against a number is undecided: the call returns false but leaves a null in out, where a
  // decided false leaves a boolean.
  EXPECT_FALSE(null().matchesValue(values.integer(5), out));
  EXPECT_EQ(out.kind, kind::feelNull);
  // With this flag set the same comparison becomes a decided false. It stays set for the remaining
  // checks of this test.
  values.context.feelNullAsDefault = true;
  EXPECT_FALSE(null().matchesValue(values.integer(5), out));
  EXPECT_EQ(out.kind, kind::boolean);
  EXPECT_TRUE(values.text(L"a").matchesValue(values.text(L"a"), out));
  EXPECT_FALSE(values.text(L"a").matchesValue(values.text(L"A"), out));
  EXPECT_TRUE(values.boolean(true).matchesValue(values.integer(1), out));
}

TEST_F(ValueMatchingTest, RowsOfAList) {
  Value& column = values.make();
  column.makeArray(2, 1);
  column.array->at(0, 0).setInteger(1);
  column.array->at(1, 0).setInteger(2);
  // The column's elements are compared in order with those of a row, whatever the orientation: 1,
  // 2 matches the first row, but not 2, 1 or the longer 1, 2, 3.
  EXPECT_TRUE(column.matchesSomeRow(rows({{1, 2}, {3, 4}}), out));
  EXPECT_FALSE(column.matchesSomeRow(rows({{2, 1}, {3, 4}}), out));
  EXPECT_FALSE(column.matchesSomeRow(rows({{1, 2, 3}}), out));
  EXPECT_TRUE(values.integer(3).matchesSomeRow(rows({{1, 2}, {3, 4}}), out));
  EXPECT_FALSE(values.integer(5).matchesSomeRow(rows({{1, 2}, {3, 4}}), out));
  // A scalar that matches no element is not in the list, even when the
  // last comparison was undecided (FEEL's `in` keeps that outcome itself).
  EXPECT_FALSE(null().matchesSomeRow(rows({{1, 2}}), out));
  EXPECT_EQ(out.kind, kind::boolean);
  EXPECT_FALSE(column.matchesSomeRow(values.integer(1), out));
  EXPECT_TRUE(values.integer(4).matchesSomeRow(values.integer(4), out));
}
