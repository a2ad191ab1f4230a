#pragma once
// A working-day calendar: the weekend (a set of ISO weekdays) and the
// holidays, with the counts and steps of the working-day functions. Counts
// and steps take time in the number of holidays, never in the span of days.

#include "kelvomod/runtime/ErrorValueCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kelvo {

class Value;

class WorkingDayCalendar {
 public:
  // Saturday and Sunday off, no holidays.
  WorkingDayCalendar();

  // The weekend of a code of the weekend table (1 to 7, 11 to 17); false
  // for any other code.
  bool setWeekendCode(double code);
  // Seven characters from Monday on, "0" a working day (the caller checks
  // the length).
  void setWeekendText(std::wstring_view text);
  bool hasWorkingDay() const { return workingDaysPerWeek_ > 0; }

  // Takes the holidays of a single value or an array: kinds 0, 3 and 4,
  // distinct nonzero values truncated to whole serials; only those on days
  // outside the weekend are kept, so the weekend is set first. An error
  // element gives its code, any other kind #VALUE!; nothing otherwise.
  std::optional<ErrorValueCode> setHolidays(const Value& holidays);

  bool isWeekend(std::int64_t serial) const;
  // The working days from lo to hi inclusive (lo <= hi), holidays left out.
  std::int64_t countWorkingDays(std::int64_t lo, std::int64_t hi) const;
  // The day reached by stepping n (not 0) working days from start, start
  // itself not counted and holidays passed over; stops early once the day
  // leaves the range lo to hi, giving the day reached then.
  std::int64_t stepWorkingDays(std::int64_t start, std::int64_t n, std::int64_t lo,
                               std::int64_t hi) const;

 private:
  void countWorkingDaysPerWeek();
  // The next (direction +1) or previous (-1) non-weekend day after day.
  std::int64_t nextNonWeekend(std::int64_t day, int direction) const;

  std::array<bool, 8> weekend_{};  // by ISO weekday 1 to 7
  int workingDaysPerWeek_ = 0;
  std::vector<std::int64_t> holidays_;  // sorted, distinct, on non-weekend days only
};

}  // namespace kelvo
