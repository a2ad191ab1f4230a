#pragma once
// Date serials of the 1900 date system and time-of-day fractions. Serial 1
// is 1900-01-01, serial 0 reads as 1900-01-00, serial 60 is 1900-02-29
// (1900 counts as a leap year), 61 is 1900-03-01 and 2958465, the last,
// is 9999-12-31. A time of day is the fraction of the day that has passed.
// Routines that give a double give NaN for invalid input; routines that
// give an integer part give 0.

#include <cstdint>
#include <limits>
#include <string>

namespace kelvo {

inline constexpr double kInvalidDate = std::numeric_limits<double>::quiet_NaN();
inline constexpr std::int32_t kLastSerial = 2958465;
// The largest day fraction the time routines split: just above 23:59:59.
inline constexpr double kLastDayFraction = 0.999988426;

// The serial of a date whose month and day may lie outside their ranges
// (month 0 is December of the year before, day 0 the last day of the month
// before). A date before 1900 gets the negative serial of the Gregorian
// calendar (1899-12-31 is 0, 1899-12-30 is -1), so callers reject it by the
// range of the result. The result saturates at the limits of int.
void dateToSerial(int year, int month, int day, int& serial);
// The calendar date of a serial of -364 or more (-1 is 1899-12-30).
void serialToDate(int serial, int& year, int& month, int& day);
// The leap-year rule of the 1900 system: years below 1900 are read as 1900
// plus the year; 1900 itself is a leap year.
bool isLeapYear1900(int year);
int daysInMonth1900(int year, int month);
// Year 1900 to 9999, month 1 to 12, day within the month.
bool isValidDate(int year, int month, int day);
// Years 0 to 99 raised by 1900, then a valid date within the serial range:
// its serial; otherwise NaN.
double dateSerialChecked(int year, int month, int day);

// The weekday in the numberings of WEEKDAY: type 1 Sunday 1 to Saturday 7,
// type 2 Monday 1 to Sunday 7, type 3 Monday 0 to Sunday 6; NaN for a type
// outside 1 to 3 or a serial outside 1 to 2958465.
double weekdayOfSerial(int serial, int returnType);
// The ISO weekday, Monday 1 to Sunday 7 (serial 0 is a Saturday); 0 when
// the serial is not valid.
int isoWeekdayOfSerial(double serial);
// The same for any whole serial, the weekly cycle continued beyond the
// serial range.
int isoWeekdayOfDay(std::int64_t serial);
// A serial given as a double is valid when it is finite and its integer
// part lies in 0 to 2958465.
bool isValidSerial(double serial);
int dayOfSerial(double serial);
int monthOfSerial(double serial);
int yearOfSerial(double serial);
int dayOfYearOfSerial(double serial);
// Weeks from Monday to Sunday, week 1 holding January 1.
int weekOfYearOfSerial(double serial);
// The English names; "" for an invalid serial.
void monthNameOfSerial(double serial, std::wstring& out);
void dayNameOfSerial(double serial, std::wstring& out);

// The seconds of a day fraction, 86400 times it, read to the whole second
// it stands for: a date-time serial keeps its time of day only to about
// 4e-5 s (its whole days take the leading bits), so 10:00 on a date reads
// back as 9:59:59.99998; a value that close below a whole second is that
// second.
double secondsOfDayFraction(double fraction);

// Hour, minute and second of a fraction in 0 to kLastDayFraction; all 0
// outside.
void splitTimeOfDay(double fraction, int& hour, int& minute, int& second);
int secondsOfTime(double fraction);
// The parts of the time of day of a time or date-time value; 0 when its
// fraction lies outside 0 to kLastDayFraction.
int hourOfTime(double value);
int minuteOfTime(double value);
int secondOfTime(double value);
// The fraction of a time given in its ranges; NaN otherwise.
double timeToFraction(int hour, int minute, int second);

// The local date and the local time of day, each from its own reading of
// the clock.
void currentDate(int& year, int& month, int& day);
void currentTime(int& hour, int& minute, int& second);
// The local date and time of one clock reading as a date-time serial (whole
// seconds); NaN when the clock cannot be read or the date lies beyond the
// serial range.
double currentDateTimeSerial();

// A month count (truncated) added to a year and month: the month brought
// back into 1 to 12 with the year carried; false when the year would leave
// the range of int (also for NaN).
bool shiftMonths(int& year, int& month, double months);

// Whole numbers of the date and count arguments: x truncated when its
// magnitude lies below 2^31, false otherwise (also for NaN).
bool truncateToInt(double x, int& out);

}  // namespace kelvo
