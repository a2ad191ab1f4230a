/*
 * Counts and steps working days by arithmetic on whole weeks, then corrects the result for
 * holidays. The weekend setters fill weekend_ and refresh workingDaysPerWeek_, on which both
 * calculations rest. setHolidays filters against that weekend, so it has to run after the weekend
 * is chosen. Its sorted, distinct list lets the calculations find the relevant holidays by binary
 * search.
 */
#include "kelvomod/functions/date/WorkingDayCalendar.h"

#include "kelvomod/runtime/DateSerial.h"

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// The two-day weekends of codes 1 to 7 start on Saturday, Sunday, Monday
// ... Friday; the one-day weekends of codes 11 to 17 are Sunday, Monday
// ... Saturday.
constexpr std::array<int, 7> kTwoDayWeekendStart = {6, 7, 1, 2, 3, 4, 5};
constexpr std::array<int, 7> kOneDayWeekend = {7, 1, 2, 3, 4, 5, 6};

// A holiday as a whole serial: 0 (no holiday) and values that no serial
// reaches are dropped.
bool holidaySerial(const Value& v, std::int64_t& out) {
  const double whole = std::trunc(v.number);
  // The negated comparison also drops NaN, and the bound keeps the cast to 64 bits in range. A
  // value such as 0.5 truncates to 0 and is dropped as well.
  if (!(std::fabs(whole) < 1e12) || whole == 0) return false;
  out = static_cast<std::int64_t>(whole);
  return true;
}

bool isHolidayKind(const Value& v) {
  return v.kind == kind::empty || v.kind == kind::integer || v.kind == kind::number;
}

}  // namespace

WorkingDayCalendar::WorkingDayCalendar() {
  weekend_[6] = weekend_[7] = true;
  countWorkingDaysPerWeek();
}

bool WorkingDayCalendar::setWeekendCode(double code) {
  const double c = std::trunc(code);
  weekend_.fill(false);
  if (c >= 1 && c <= 7) {
    const int first = kTwoDayWeekendStart[static_cast<int>(c) - 1];
    // The second day wraps from Sunday to Monday: code 2 starts on 7, and 7 % 7 + 1 is 1.
    weekend_[first] = weekend_[first % 7 + 1] = true;
  } else if (c >= 11 && c <= 17) {
    weekend_[kOneDayWeekend[static_cast<int>(c) - 11]] = true;
  } else {
    return false;
  }
  countWorkingDaysPerWeek();
  return true;
}

void WorkingDayCalendar::setWeekendText(std::wstring_view text) {
  weekend_.fill(false);
  // Any character but "0" makes its day a weekend day, and days past the end of a shorter text
  // stay working days.
  for (std::size_t i = 0; i < 7 && i < text.size(); ++i) weekend_[i + 1] = text[i] != L'0';
  countWorkingDaysPerWeek();
}

void WorkingDayCalendar::countWorkingDaysPerWeek() {
  // Starts at index 1 because ISO weekdays run from 1 to 7; slot 0 stays false and would be
  // counted as an eighth working day.
  workingDaysPerWeek_ = static_cast<int>(std::count(weekend_.begin() + 1, weekend_.end(), false));
}

std::optional<ErrorValueCode> WorkingDayCalendar::setHolidays(const Value& holidays) {
  holidays_.clear();
  const auto take = [&](const Value& v) {
    std::int64_t serial = 0;
    // A holiday on a weekend is left out here because countWorkingDays subtracts each stored
    // holiday from a count that already excludes weekends.
    if (holidaySerial(v, serial) && !isWeekend(serial)) holidays_.push_back(serial);
  };
  if (holidays.kind == kind::array && holidays.array) {
    const ValueArray& a = *holidays.array;
    for (std::int32_t r = 0; r < a.rows; ++r)
      for (std::int32_t c = 0; c < a.columns; ++c) {
        const Value& v = a.at(r, c);
        if (v.kind == kind::error) return errorValueFromNumber(v.number);
        if (!isHolidayKind(v)) return errorvalue::value;
        take(v);
      }
  } else if (isHolidayKind(holidays) || holidays.kind == kind::missing) {
    take(holidays);
  } else {
    return errorvalue::value;
  }
  std::sort(holidays_.begin(), holidays_.end());
  // Without this a holiday listed twice would be subtracted twice. Sorting must come first, as
  // std::unique only removes neighbours.
  holidays_.erase(std::unique(holidays_.begin(), holidays_.end()), holidays_.end());
  return std::nullopt;
}

bool WorkingDayCalendar::isWeekend(std::int64_t serial) const {
  return weekend_[isoWeekdayOfDay(serial)];
}

std::int64_t WorkingDayCalendar::countWorkingDays(std::int64_t lo, std::int64_t hi) const {
  const std::int64_t days = hi - lo + 1;
  std::int64_t count = days / 7 * workingDaysPerWeek_;
  // Any seven days in a row hold the same number of working days, so only the remainder is tested,
  // at the hi end. With a two-day weekend, 10 days give 1 * 5 plus the working days among the last
  // 3.
  for (std::int64_t day = hi, rest = days % 7; rest > 0; --day, --rest) count += !isWeekend(day);
  const auto first = std::lower_bound(holidays_.begin(), holidays_.end(), lo);
  const auto last = std::upper_bound(holidays_.begin(), holidays_.end(), hi);
  return count - (last - first);
}

// Ends only if some weekday is outside the weekend, so callers check hasWorkingDay first.
std::int64_t WorkingDayCalendar::nextNonWeekend(std::int64_t day, int direction) const {
  do day += direction;
  while (isWeekend(day));
  return day;
}

std::int64_t WorkingDayCalendar::stepWorkingDays(std::int64_t start, std::int64_t n,
                                                 std::int64_t lo, std::int64_t hi) const {
  const int direction = n > 0 ? 1 : -1;
  std::int64_t remaining = n > 0 ? n : -n;
  // Whole weeks at once, the last (at most one week of) working days one
  // by one.
  const std::int64_t weeks = (remaining - 1) / workingDaysPerWeek_;
  // Taking (n - 1) / 5 weeks rather than n / 5 leaves at least one single step, so the day reached
  // is not a weekend day. Five steps from a Saturday use no whole week and end on Friday; a
  // whole-week jump would end on Saturday.
  std::int64_t day = start + direction * 7 * weeks;
  remaining -= weeks * workingDaysPerWeek_;
  while (remaining-- > 0) day = nextNonWeekend(day, direction);
  // Each holiday between the start and the day reached moves it one working
  // day further; the holidays are taken in the direction of the steps.
  const auto passes = [&](std::int64_t h) {
    return direction > 0 ? h > start && h <= day : h < start && h >= day;
  };
  // Tests against the day as moved so far, so a holiday reached only through an earlier shift
  // counts too: one step from Thursday with Friday and Monday as holidays goes to Friday, Monday,
  // then Tuesday. False ends the loop, since later holidays lie still further on.
  const auto advance = [&](std::int64_t h) {
    if (!passes(h)) return false;
    day = nextNonWeekend(day, direction);
    return day >= lo && day <= hi;
  };
  if (direction > 0) {
    for (auto h = std::upper_bound(holidays_.begin(), holidays_.end(), start);
         h != holidays_.end() && advance(*h); ++h) {
    }
  } else {
    // The reversed lower bound starts at the last holiday strictly before start; a holiday on
    // start itself is skipped in both directions.
    for (auto h = std::make_reverse_iterator(
             std::lower_bound(holidays_.begin(), holidays_.end(), start));
         h != holidays_.rend() && advance(*h); ++h) {
    }
  }
  return day;
}

}  // namespace kelvo
