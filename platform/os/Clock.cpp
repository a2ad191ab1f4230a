/*
 * Routes time readings through one process-wide table of function pointers, which starts as the
 * system's own and is replaced as a whole. Calendar readings come from system_clock and the
 * counter from steady_clock, so counter values suit measuring intervals, not telling dates.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <ctime>

namespace platform::os {
namespace {

std::int64_t systemCalendarSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t systemCalendarMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

bool systemToLocalTime(std::int64_t seconds, LocalTime& out) {
  // localtime_r need not reread the TZ setting by itself, so tzset runs first to pick up a changed
  // time zone.
  tzset();
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (!localtime_r(&t, &parts)) return false;
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  out.year = parts.tm_year + 1900;
  out.month = parts.tm_mon + 1;
  out.day = parts.tm_mday;
  out.hour = parts.tm_hour;
  out.minute = parts.tm_min;
  out.second = parts.tm_sec;
  return true;
}

std::uint64_t systemHighResolutionCounter() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The local static is filled on first use, so even a reading made during static initialisation
// finds a usable source.
ClockSource& activeSource() {
  static ClockSource source = systemClockSource();
  return source;
}

}  // namespace

ClockSource systemClockSource() {
  return {systemCalendarSeconds, systemToLocalTime, systemHighResolutionCounter,
          systemCalendarMicroseconds};
}

void setClockSource(const ClockSource& source) { activeSource() = source; }

std::int64_t calendarSeconds() { return activeSource().calendarSeconds(); }

std::int64_t calendarMicroseconds() {
  const ClockSource& source = activeSource();
  // Without a microsecond function the seconds are scaled, so 5 seconds read as 5000000.
  if (source.calendarMicroseconds) return source.calendarMicroseconds();
  return source.calendarSeconds() * 1000000;
}

std::uint64_t highResolutionCounter() { return activeSource().highResolutionCounter(); }

bool localTimeNow(LocalTime& out) {
  const ClockSource& source = activeSource();
  if (source.toLocalTime(source.calendarSeconds(), out)) return true;
  out = LocalTime{};
  return false;
}

}  // namespace platform::os
