/*
 * Splits date serials and day fractions into hours, minutes and seconds, builds them from such
 * parts, and numbers weekdays and weeks. Each function opens a FunctionCall, lets the argument
 * analysis answer first, then converts its arguments, checks their range and only then computes.
 * Unsuitable kinds end as #VALUE! and most range failures as #NUM!. MINUTE and SECOND share one
 * split so that their rounding agrees, and WEEKNUM type 21 shares the ISO week rule with
 * ISOWEEKNUM.
 */
#include "kelvomod/functions/date/TimeFunctions.h"

#include "kelvomod/functions/date/DateArguments.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <cstdint>

namespace kelvo {
namespace {

Value* wholeResult(FunctionCall& call, int x) {
  call.scratch.setInteger(x);
  return call.result();
}

// The seconds since the last whole hour of a time or date-time value, the
// minute and the seconds rounded (halves down); false for a value outside
// 0 to 2958465 (also NaN). The rounded seconds may reach 60.
bool minuteAndSecond(double x, int& minute, int& second) {
  // Written as a negated range test because NaN fails both comparisons and so is refused here; the
  // casts to int below rely on that.
  if (!(x >= 0 && x <= kLastSerial)) return false;
  double s = secondsOfDayFraction(x - std::trunc(x));
  s -= 3600 * std::trunc(s / 3600);
  minute = static_cast<int>(s / 60);
  const double seconds = s - 60.0 * minute;
  const double whole = std::floor(seconds);
  // An exact half stays down: 12.5 gives 12 and 12.51 gives 13. From 59.7 the result is 60 with
  // the minute unchanged, so each caller has to deal with 60 itself.
  second = static_cast<int>(seconds - whole > 0.5 ? whole + 1 : whole);
  return true;
}

// The shared opening of HOUR, MINUTE and SECOND: the analysis kinds and
// errors, then kinds 0 to 4 only and the serial range.
Value* openTimePart(FunctionCall& call, const Value& time, const wchar_t* name, double& x) {
  // The analysis goes first because it may already have put the answer into the call's result; a
  // null return means that x is set and within range.
  if (openDateArgument(time, name)) return call.result();
  if (!isScalarNumberKind(time.kind)) return call.error(errorvalue::value);
  x = time.number;
  if (!(x >= 0 && x <= kLastSerial)) return call.error(errorvalue::num);
  return nullptr;
}

Value* openWeekList(FunctionCall& call, std::int32_t count, const Value* args,
                    const wchar_t* name) {
  if (openArgumentList(count, args, true, name)) return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  return nullptr;
}

// The serial and the return type (default 1) of WEEKDAY and WEEKNUM; false
// when either does not convert. A type beyond the int range reads as 0,
// which no function admits.
bool readWeekArguments(FunctionCall& call, std::int32_t count, const Value* args, double& serial,
                       int& type) {
  double typeValue = 1;
  // The count is tested before args[0] is touched. A missing second argument leaves the type at 1,
  // just as an absent one does.
  if (count < 1 || !readDateValue(args[0], call, serial) ||
      (count >= 2 && args[1].kind != kind::missing && !readCountValue(args[1], call, typeValue)))
    return false;
  if (!truncateToInt(typeValue, type)) type = 0;
  return true;
}

int isoWeekNumber(int serial) {
  int y, m, d;
  serialToDate(serial, y, m, d);
  const int w = isoWeekdayOfDay(serial);
  // The last days of December belong to week 1 of the next year when their week has its Thursday
  // in January: the 29th only as a Monday, the 30th up to Tuesday, the 31st up to Wednesday.
  if (m == 12 && ((d == 29 && w == 1) || (d == 30 && w <= 2) || (d == 31 && w <= 3))) return 1;
  int j = 0;
  dateToSerial(y, 1, 1, j);
  const int wj = isoWeekdayOfDay(j);
  const int monday = j - wj + 1;
  // Counts weeks from the Monday on or before 1 January. That first week is number 1 only if 1
  // January falls on Monday to Thursday; otherwise it comes out as 0 and belongs to the year
  // before.
  int week = (serial - monday) / 7 + (wj <= 4);
  if (week == 0) {
    int previous = 0;
    dateToSerial(y - 1, 1, 1, previous);
    const int wp = isoWeekdayOfDay(previous);
    // The same formula for 31 December of the previous year, day j - 1. For 1 January 2021, a
    // Friday, 2020 began on a Wednesday 366 days earlier: (366 + 3 - 2) / 7 + 1 = 53.
    week = (j + wp - previous - 2) / 7 + (wp <= 4);
  }
  return week;
}

}  // namespace

Value* fnTIME(Value* /*result*/, Value* hour, Value* minute, Value* second, Context* context) {
  FunctionCall call(context);
  // Errors are looked for in argument order before the analysis, so the leftmost error is the one
  // returned.
  for (const Value* v : {hour, minute, second})
    if (v->kind == kind::error) return call.copyOf(*v);
  if (openThreeDateArguments(*hour, *minute, *second, L"TIME")) return call.result();
  for (const Value* v : {hour, minute, second})
    if (!isScalarNumberKind(v->kind)) return call.error(errorvalue::value);
  int h, m, s;
  if (!truncateToInt(hour->number, h) || !truncateToInt(minute->number, m) ||
      !truncateToInt(second->number, s))
    return call.error(errorvalue::num);
  // In 64 bits: no total of three 32-bit parts overflows.
  const std::int64_t t =
      3600 * static_cast<std::int64_t>(h) + 60 * static_cast<std::int64_t>(m) + s;
  // Whole days drop out: 25 hours are 90000 seconds, 90000 % 86400 leaves 3600, and the result is
  // 1/24.
  return call.number(static_cast<double>(t % 86400) / 86400);
}

Value* fnTIMEVALUE(Value* /*result*/, Value* time, Context* context) {
  FunctionCall call(context);
  if (openDateArgument(*time, L"TIMEVALUE")) return call.result();
  double x = 0;
  if (time->kind == kind::text) {
    if (!convertDateTextStrictly(*time, call, x)) return call.error(errorvalue::value);
  } else if (isScalarNumberKind(time->kind)) {
    x = time->number;
  } else {
    return call.error(errorvalue::value);
  }
  const double fraction = x - std::trunc(x);
  // Only the part after the whole days counts, so 2.75 gives 0.75. A negative value has a negative
  // fraction, and -0.25 ends as #VALUE!.
  if (!(fraction >= 0 && fraction <= 0.99999999)) return call.error(errorvalue::value);
  return call.number(fraction);
}

Value* fnHOUR(Value* /*result*/, Value* time, Context* context) {
  FunctionCall call(context);
  double x = 0;
  if (Value* opened = openTimePart(call, *time, L"HOUR", x)) return opened;
  // The cast truncates, so 10.99 hours still give 10; the rounding done for MINUTE and SECOND
  // plays no part here.
  return wholeResult(call, static_cast<int>(secondsOfDayFraction(x - std::trunc(x)) / 3600));
}

Value* fnMINUTE(Value* /*result*/, Value* time, Context* context) {
  FunctionCall call(context);
  double x = 0;
  if (Value* opened = openTimePart(call, *time, L"MINUTE", x)) return opened;
  int minute = 0, second = 0;
  minuteAndSecond(x, minute, second);
  // Seconds rounded up to 60 carry into the minute; past minute 59 the
  // carry wraps to 0, as SECOND's 60 does.
  if (second == 60) minute = (minute + 1) % 60;
  return call.number(minute);
}

Value* fnSECOND(Value* /*result*/, Value* time, Context* context) {
  FunctionCall call(context);
  double x = 0;
  if (Value* opened = openTimePart(call, *time, L"SECOND", x)) return opened;
  int minute = 0, second = 0;
  minuteAndSecond(x, minute, second);
  return call.number(second == 60 ? 0 : second);
}

Value* fnWEEKDAY(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openWeekList(call, count, args, L"WEEKDAY")) return opened;
  double x = 0;
  int type = 1;
  if (!readWeekArguments(call, count, args, x, type)) return call.error(errorvalue::value);
  int serial = 0;
  // Serial 0 is refused here, whereas WEEKNUM lets it through.
  if (!wholeSerialInRange(x, serial) || serial < 1) return call.error(errorvalue::num);
  // Where the newer types are not admitted, every type goes to weekdayOfSerial, and NaN from there
  // becomes #NUM!.
  if (type < 4 || !admitsNewerReturnTypes(context)) {
    const double w = weekdayOfSerial(serial, type);
    if (std::isnan(w)) return call.error(errorvalue::num);
    return wholeResult(call, static_cast<int>(w));
  }
  if (type < 11 || type > 17) return call.error(errorvalue::num);
  // Types 11 to 17 start the week on Monday to Sunday. For type 17 a Sunday gives 7 - 6 = 1, and a
  // Monday gives 1 - 6 = -5, which the next line lifts to 2.
  int w = isoWeekdayOfDay(serial) - (type - 11);
  if (w <= 0) w += 7;
  return wholeResult(call, w);
}

Value* fnWEEKNUM(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openWeekList(call, count, args, L"WEEKNUM")) return opened;
  double x = 0;
  int type = 1;
  if (!readWeekArguments(call, count, args, x, type)) return call.error(errorvalue::value);
  int serial = 0;
  if (!wholeSerialInRange(x, serial)) return call.error(errorvalue::num);
  const bool newer = admitsNewerReturnTypes(context);
  const bool admitted =
      type == 1 || type == 2 || (newer && ((type >= 11 && type <= 17) || type == 21));
  if (!admitted) return call.error(errorvalue::num);
  if (type == 21) return wholeResult(call, isoWeekNumber(serial));
  // The ISO weekday on which the weeks begin.
  const int firstDay = type == 1 || type == 17 ? 7 : type == 2 ? 1 : type - 10;
  const int j = static_cast<int>(dateSerialChecked(yearOfSerial(serial), 1, 1));
  // k is how many days of the first week lie before 1 January. If that day is a Wednesday and
  // weeks begin on Sunday, k is (3 - 7 + 7) % 7 = 3: Saturday the 4th gives 6 / 7 + 1 = 1 and
  // Sunday the 5th 7 / 7 + 1 = 2.
  const int k = (isoWeekdayOfDay(j) - firstDay + 7) % 7;
  return wholeResult(call, (serial - j + k) / 7 + 1);
}

Value* fnISOWEEKNUM(Value* /*result*/, Value* date) {
  FunctionCall call(*date);
  if (openDateArgument(*date, L"ISOWEEKNUM")) return call.result();
  double x = 0;
  if (!readDateValue(*date, call, x)) return call.error(errorvalue::value);
  int serial = 0;
  if (!wholeSerialInRange(x, serial)) return call.error(errorvalue::num);
  return wholeResult(call, isoWeekNumber(serial));
}

}  // namespace kelvo
