#pragma once
// The system clock behind one injectable source: calendar seconds, their
// local date and time (the process's time zone, refreshed on every
// reading), and a high-resolution counter. Tests replace the source to fix
// "now"; everything that reads the time goes through it.

#include <cstdint>

namespace platform::os {

// A local calendar time with a four-digit year.
struct LocalTime {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;  // 0 to 60 (a leap second)
};

struct ClockSource {
  // Seconds since 1970-01-01 00:00 UTC.
  std::int64_t (*calendarSeconds)();
  // The local time of those seconds; false when it cannot be had.
  bool (*toLocalTime)(std::int64_t seconds, LocalTime& out);
  // A monotonic counter in nanoseconds.
  std::uint64_t (*highResolutionCounter)();
  // Microseconds since 1970-01-01 00:00 UTC; a source without it (null)
  // reads whole calendar seconds.
  std::int64_t (*calendarMicroseconds)() = nullptr;
};

// The system's own source.
ClockSource systemClockSource();
// Replaces the process-wide source (a test's fixed clock); not synchronised
// with readers, so set it before the readings start.
void setClockSource(const ClockSource& source);

std::int64_t calendarSeconds();
std::int64_t calendarMicroseconds();
std::uint64_t highResolutionCounter();
// The local date and time of one reading of the calendar seconds; false
// (and a zeroed record) when the conversion fails.
bool localTimeNow(LocalTime& out);

}  // namespace platform::os
