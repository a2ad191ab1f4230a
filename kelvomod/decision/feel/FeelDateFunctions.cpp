/*
 * Builds temporal values from texts, numbers and other temporal values, and reads calendar facts
 * from dates. The built-ins that take arguments share one path: hand-over to the analysis layer,
 * copying of the first error argument, conversion to a serial, a day fraction or a duration, and a
 * checked result. The four calendar queries take that path through openCalendar. Input that cannot
 * be converted gives FEEL null, not an error.
 */
#include "kelvomod/decision/feel/FeelDateFunctions.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/functions/date/FeelTemporal.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kelvo {
namespace {

bool isDateOrDateTime(const Value& v) {
  return v.kind == kind::feelDate || v.kind == kind::feelDateTime;
}

// Both bounds are inclusive. The finite test turns away the NaN that stands for an unreadable
// date.
bool isValidDateNumber(double x) { return std::isfinite(x) && x >= 0 && x <= kLastSerial; }
bool isValidTimeNumber(double x) { return std::isfinite(x) && x >= 0 && x <= kLastDayFraction; }

// The range is tested before the kind is set, so a serial of -1 gives null and not a date with a
// negative number.
Value* dateResult(FunctionCall& call, ValueKind k, double x) {
  return isValidDateNumber(x) ? feelKindResult(call, k, x) : feelNullResult(call);
}

// Same rule as dateResult, with a day fraction: 0.75 passes, while 1.5 is beyond one day and gives
// null.
Value* timeResult(FunctionCall& call, double x) {
  return isValidTimeNumber(x) ? feelKindResult(call, kind::feelTime, x) : feelNullResult(call);
}

// A calendar part given as a Value of kind 0 to 4, truncated; false for
// any other kind and for numbers beyond 32 bits.
bool calendarPart(const Value& v, std::int32_t& out) {
  return isScalarNumberKind(v.kind) && feelNumberToInt(v.number, out);
}

// The day serial of a date, a date-time or a date text; NaN otherwise.
double serialOf(const Value& v) {
  // A date-time keeps its time part here: 45000.75 is returned as it is, not as 45000.
  if (isDateOrDateTime(v)) return v.number;
  if (v.kind == kind::text) return parseIsoDate(v.text);
  return kInvalidDate;
}

// The frame of the calendar functions: the serial of their argument, or
// false when the call's result is already set.
bool openCalendar(FunctionCall& call, const Value& date, const wchar_t* name, double& serial,
                  Value*& done) {
  // The comma expression stores the finished result in done and then yields false, so the caller
  // has only to return done.
  if (feelOpenOne(date, name)) return done = call.result(), false;
  if (date.kind == kind::error) return done = call.copyOf(date), false;
  serial = serialOf(date);
  // This also catches the kInvalidDate that serialOf gives for kinds it cannot read.
  if (!isValidSerial(serial)) return done = feelNullResult(call), false;
  return true;
}

// A time offset: numeric, a days-time duration, or a text read as one.
bool isTimeOffset(const Value& v) {
  if (isFeelNumeric(v) || v.kind == kind::feelDaysTime) return true;
  if (v.kind != kind::text) return false;
  bool yearsMonths = false;
  // A text that reads as a years-and-months duration is finite too, so the flag is needed to
  // refuse it.
  return std::isfinite(parseIsoDuration(v.text, yearsMonths)) && !yearsMonths;
}

}  // namespace

Value* feelDate(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"date")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  if (count == 1 && args[0].kind == kind::text)
    return dateResult(call, kind::feelDate, parseIsoDate(args[0].text));
  // Taking the floor drops the time of day: 45000.75 becomes the date 45000.
  if (count == 1 && isDateOrDateTime(args[0]))
    return dateResult(call, kind::feelDate, std::floor(args[0].number));
  std::int32_t parts[3] = {};
  // The count is tested first, so args[1] and args[2] are read only when they exist. A single
  // argument of an unsuitable kind also ends here, with null.
  if (count != 3 || !calendarPart(args[0], parts[0]) || !calendarPart(args[1], parts[1]) ||
      !calendarPart(args[2], parts[2]))
    return feelNullResult(call);
  return dateResult(call, kind::feelDate, dateSerialChecked(parts[0], parts[1], parts[2]));
}

Value* feelDateAndTime(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"dateAndTime")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  // With one argument only a text is accepted; a single date or date-time value gives null.
  if (count == 1)
    return args[0].kind == kind::text
               ? dateResult(call, kind::feelDateTime, parseIsoDateTime(args[0].text))
               : feelNullResult(call);
  if (count != 2) return feelNullResult(call);
  const Value& d = args[0];
  const Value& t = args[1];
  double date = 0;
  // A date-time given first loses its own time, which the second argument replaces: 45000.75 with
  // the time 0.25 gives 45000.25.
  if (isDateOrDateTime(d))
    date = std::floor(d.number);
  else if (d.kind == kind::text)
    date = parseIsoDate(d.text);
  double time = 0;
  // Subtracting the floor leaves the time of day, so the date-time 45000.75 contributes 0.75.
  if (t.kind == kind::feelTime || t.kind == kind::feelDateTime)
    time = t.number - std::floor(t.number);
  else if (t.kind == kind::text)
    time = parseIsoTime(t.text);
  // Each half is checked by itself before the sum, because a time outside one day would otherwise
  // shift the date unnoticed.
  if (!isValidDateNumber(date) || !isValidTimeNumber(time)) return feelNullResult(call);
  return dateResult(call, kind::feelDateTime, date + time);
}

Value* feelTime(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, L"time")) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  if (count == 1) {
    if (args[0].kind == kind::text) return timeResult(call, parseIsoTime(args[0].text));
    // A date-time gives its time of day, as in feelDateAndTime.
    if (args[0].kind == kind::feelTime || args[0].kind == kind::feelDateTime)
      return timeResult(call, args[0].number - std::floor(args[0].number));
    return feelNullResult(call);
  }
  std::int32_t parts[3] = {};
  // The count limits come first, so args[3] is read only for a count of 4. An unsuitable fourth
  // argument makes the whole result null.
  if (count < 3 || count > 4 || !calendarPart(args[0], parts[0]) ||
      !calendarPart(args[1], parts[1]) || !calendarPart(args[2], parts[2]) ||
      (count == 4 && !isTimeOffset(args[3])))
    return feelNullResult(call);
  return timeResult(call, timeToFraction(parts[0], parts[1], parts[2]));
}

Value* feelDuration(Value* /*result*/, Value* from, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenOne(*from, L"duration")) return call.result();
  if (from->kind == kind::error) return call.copyOf(*from);
  // A value that is already a duration is returned unchanged, with its own kind.
  if (from->kind == kind::feelYearsMonths || from->kind == kind::feelDaysTime)
    return call.copyOf(*from);
  if (from->kind != kind::text) return feelNullResult(call);
  bool yearsMonths = false;
  const double x = parseIsoDuration(from->text, yearsMonths);
  // The parser's flag picks the kind, and with it the unit of x. The result skips the date range
  // check, so a negative duration is not refused here.
  return feelKindResult(call, yearsMonths ? kind::feelYearsMonths : kind::feelDaysTime, x);
}

Value* feelYearsAndMonthsDuration(Value* /*result*/, Value* from, Value* to, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenTwo(*from, *to, L"yearsAndMonthsDuration")) return call.result();
  if (const Value* e = feelFirstError({from, to})) return call.copyOf(*e);
  // Both arguments must be of one sort. A date with a date-time is accepted, but a date with a
  // text gives null.
  const bool dates = isDateOrDateTime(*from) && isDateOrDateTime(*to);
  const bool texts = from->kind == kind::text && to->kind == kind::text;
  if (!dates && !texts) return feelNullResult(call);
  const double a = serialOf(*from);
  const double b = serialOf(*to);
  // Two texts may still fail to parse, so both serials are checked before the months are counted.
  if (!std::isfinite(a) || !std::isfinite(b)) return feelNullResult(call);
  return feelKindResult(call, kind::feelYearsMonths, feelMonthsBetween(a, b));
}

Value* feelDayOfWeek(Value* /*result*/, Value* date, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  double serial = 0;
  // On false, done holds the finished result and must be returned at once; on true, serial has
  // passed the validity test. The other calendar queries use the same pattern.
  if (!openCalendar(call, *date, L"dayOfWeek", serial, done)) return done;
  std::wstring name;
  dayNameOfSerial(serial, name);
  // A name left empty means that the serial has no day name, which is answered with null.
  return name.empty() ? feelNullResult(call) : feelTextResult(call, name);
}

Value* feelMonthOfYear(Value* /*result*/, Value* date, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  double serial = 0;
  if (!openCalendar(call, *date, L"monthOfYear", serial, done)) return done;
  std::wstring name;
  monthNameOfSerial(serial, name);
  return name.empty() ? feelNullResult(call) : feelTextResult(call, name);
}

Value* feelDayOfYear(Value* /*result*/, Value* date, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  double serial = 0;
  if (!openCalendar(call, *date, L"dayOfYear", serial, done)) return done;
  const int day = dayOfYearOfSerial(serial);
  // Day numbers count from 1, so 0 or less is taken as no answer.
  return day > 0 ? feelIntegerResult(call, day) : feelNullResult(call);
}

Value* feelWeekOfYear(Value* /*result*/, Value* date, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  double serial = 0;
  if (!openCalendar(call, *date, L"weekOfYear", serial, done)) return done;
  const int week = weekOfYearOfSerial(serial);
  // Zero or less is taken as no week, as for the day of the year.
  return week > 0 ? feelIntegerResult(call, week) : feelNullResult(call);
}

Value* feelNow(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  return dateResult(call, kind::feelDateTime, currentDateTimeSerial());
}

Value* feelToday(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  int year = 0;
  int month = 0;
  int day = 0;
  currentDate(year, month, day);
  // The serial is rebuilt from the calendar parts, so unlike feelNow the result carries no time of
  // day.
  return dateResult(call, kind::feelDate, dateSerialChecked(year, month, day));
}

}  // namespace kelvo
