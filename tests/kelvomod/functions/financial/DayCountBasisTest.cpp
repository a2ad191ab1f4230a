/*
 * Checks the day counts and coupon schedules directly, on date serials and without formulas. The
 * functions under test are plain calculations; yearFraction and couponSchedule return false for
 * refused input and otherwise fill their output arguments, so the tests assert success before they
 * rely on those. Expected dates are built from calendar dates, which keeps the month-end and
 * leap-year cases readable.
 */
#include "kelvomod/functions/financial/DayCountBasis.h"

#include "kelvomod/runtime/DateSerial.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// dateToSerial writes through its last argument; returning the serial lets a date stand inside an
// expression or a table row.
int dayCountSerial(int y, int m, int d) {
  int s = 0;
  dateToSerial(y, m, d, s);
  return s;
}

}  // namespace

TEST(DayCountBasisTest, ThirtyDayCountsAroundTheEndOfFebruary) {
  // 28 February 2019 is a month end. With basis 0 and the flag set it counts as day 30, and so
  // does 31 March: 30 days. Otherwise it stays day 28, and the count is 30 + (30 − 28) = 32; basis
  // 4 gives that with either flag.
  const int feb28 = dayCountSerial(2019, 2, 28);
  EXPECT_EQ(days360(feb28, dayCountSerial(2019, 3, 31), 0, true), 30);
  EXPECT_EQ(days360(feb28, dayCountSerial(2019, 3, 30), 0, false), 32);
  EXPECT_EQ(days360(feb28, dayCountSerial(2019, 3, 31), 4, true), 32);
  EXPECT_EQ(days360(feb28, dayCountSerial(2019, 3, 30), 4, false), 32);
}

TEST(DayCountBasisTest, YearFractionChecksAndBases) {
  // Starting at -1 shows that a result of 0 was really written.
  double days = -1, year = -1;
  EXPECT_TRUE(yearFraction(100, 100, 0, days, year));
  EXPECT_EQ(days, 0);
  // The dates are compared before their fractions are cut: 10.7 to 10.2 is refused, though both
  // are day 10, while 10.2 to 10.7 is a span of 0 days.
  EXPECT_FALSE(yearFraction(10.7, 10.2, 0, days, year));
  EXPECT_TRUE(yearFraction(10.2, 10.7, 1, days, year));
  EXPECT_EQ(days, 0);
  // A basis of -0.5 is refused rather than cut to 0, while 4.9 below counts as 4.
  EXPECT_FALSE(yearFraction(1, 2, -0.5, days, year));
  EXPECT_FALSE(yearFraction(1, 2, 5, days, year));
  // Serial 2958465 is 31 December 9999, so this end date is one day too late.
  EXPECT_FALSE(yearFraction(1, 2958466, 1, days, year));
  ASSERT_TRUE(yearFraction(dayCountSerial(2019, 2, 28), dayCountSerial(2019, 3, 31), 4.9, days,
                           year));
  EXPECT_EQ(days, 32);
  EXPECT_EQ(year, 360);
}

TEST(DayCountBasisTest, ActualYearLengthLooksAtTheEndYears) {
  // A 29 February counts only from the start date on and before the end date: a span ending on 29
  // February 2020 still has 365 days. The last span contains that day, but 2020 is neither its
  // first nor its last year, so the length stays 365.
  EXPECT_EQ(actualYearLength(dayCountSerial(2020, 3, 1), dayCountSerial(2021, 3, 1)), 365);
  EXPECT_EQ(actualYearLength(dayCountSerial(2020, 1, 1), dayCountSerial(2020, 3, 1)), 366);
  EXPECT_EQ(actualYearLength(dayCountSerial(2020, 1, 1), dayCountSerial(2020, 2, 29)), 365);
  EXPECT_EQ(actualYearLength(dayCountSerial(2019, 6, 1), dayCountSerial(2021, 6, 1)), 365);
}

TEST(DayCountBasisTest, SchedulePlacesTheSettlementBetweenCoupons) {
  CouponPeriod p;
  // Coupon dates step back from the maturity in six-month steps. 15 September lies after the
  // coupon of 10 September 2019, which leaves one coupon; 5 September lies before it, which leaves
  // two.
  ASSERT_TRUE(couponSchedule(dayCountSerial(2019, 9, 15), dayCountSerial(2020, 3, 10), 2, 1, p));
  EXPECT_EQ(p.previousCouponDate, dayCountSerial(2019, 9, 10));
  EXPECT_EQ(p.nextCouponDate, dayCountSerial(2020, 3, 10));
  EXPECT_EQ(p.couponCount, 1);
  ASSERT_TRUE(couponSchedule(dayCountSerial(2019, 9, 5), dayCountSerial(2020, 3, 10), 2, 1, p));
  EXPECT_EQ(p.previousCouponDate, dayCountSerial(2019, 3, 10));
  EXPECT_EQ(p.nextCouponDate, dayCountSerial(2019, 9, 10));
  EXPECT_EQ(p.couponCount, 2);
  EXPECT_FALSE(couponSchedule(100, 200, 2.5, 0, p));
  EXPECT_TRUE(couponSchedule(100, 200, 2.0, 0, p));
}

TEST(DayCountBasisTest, EndOfMonthScheduleKeepsMonthEnds) {
  // Maturity 30 April (a month end), quarterly: coupons on 31 January,
  // 30 April, 31 July and 31 October.
  const int maturity = dayCountSerial(2021, 4, 30);
  // The maturity's day 30 stands for the month's end, so October's coupon is on the 31st. A
  // settlement on 30 October has not reached it and still belongs to the period that began on 31
  // July.
  const struct {
    int settlement, previous, next;
  } cases[] = {
      {dayCountSerial(2020, 8, 15), dayCountSerial(2020, 7, 31), dayCountSerial(2020, 10, 31)},
      {dayCountSerial(2020, 11, 30), dayCountSerial(2020, 10, 31), dayCountSerial(2021, 1, 31)},
      {dayCountSerial(2021, 2, 28), dayCountSerial(2021, 1, 31), dayCountSerial(2021, 4, 30)},
      {dayCountSerial(2020, 10, 30), dayCountSerial(2020, 7, 31), dayCountSerial(2020, 10, 31)},
  };
  for (const auto& c : cases) {
    CouponPeriod p;
    ASSERT_TRUE(couponSchedule(c.settlement, maturity, 4, 1, p));
    EXPECT_EQ(p.previousCouponDate, c.previous) << c.settlement;
    EXPECT_EQ(p.nextCouponDate, c.next) << c.settlement;
  }
}

TEST(DayCountBasisTest, ForwardScheduleRunsFromTheAnchor) {
  // Steps run forward from 10 March 2019, and the count includes the step to the next date:
  // September 2019, March 2020, September 2020 and March 2021 make 4.
  const CouponStep step =
      couponDatesForward(dayCountSerial(2020, 9, 15), dayCountSerial(2019, 3, 10), 2, false);
  EXPECT_EQ(step.previous, dayCountSerial(2020, 9, 10));
  EXPECT_EQ(step.next, dayCountSerial(2021, 3, 10));
  EXPECT_EQ(step.count, 4);
}
