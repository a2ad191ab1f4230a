#include "kelvomod/functions/date/CalendarFunctions.h"

#include "kelvomod/functions/date/DateArguments.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <cstdlib>

namespace kelvo {
namespace {

Value* integerResult(FunctionCall& call, int x) {
  call.scratch.setInteger(x);
  return call.result();
}

Value* serialResult(FunctionCall& call, std::int64_t serial) {
  if (serial < 0 || serial > kLastSerial) return call.error(errorvalue::num);
  return integerResult(call, static_cast<int>(serial));
}

// The argument-list opening of DAYS360 and YEARFRAC: analysis, then the
// first error argument.
Value* openDateList(FunctionCall& call, std::int32_t count, const Value* args,
                    const wchar_t* name) {
  if (openArgumentList(count, args, true, name)) return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  return nullptr;
}

// The 30-day count of two dates after their day adjustments.
int thirtyDayCount(int y1, int m1, int d1, int y2, int m2, int d2) {
  return 360 * (y2 - y1) + 30 * (m2 - m1) + (d2 - d1);
}

// The US rule's move of an end date on day 31 after a start day below 30:
// to the first day of the following month.
void moveToNextMonthStart(int& y, int& m, int& d) {
  d = 1;
  if (++m > 12) m = 1, ++y;
}

// Whether a leap day lies in the span from serial s to serial e (s's year
// and e's year one apart at most): March 1 of a leap year falls after s and
// at or before e.
bool spansLeapDay(int s, int e, int y1, int y2) {
  for (const int year : {y1, y2}) {
    if (!isLeapYear1900(year)) continue;
    int march1 = 0;
    dateToSerial(year, 3, 1, march1);
    if (s < march1 && march1 <= e) return true;
  }
  return false;
}

// The year length of the actual/actual basis from (y1, m1, d1), serial s,
// to the later (y2, m2, d2), serial e. Within a year: 366 when both dates
// lie in one leap year or the span holds a 29 February, else 365. Over more
// than a year: the average length of the years spanned, first to last.
double actualYearLength(int s, int e, int y1, int m1, int d1, int y2, int m2, int d2) {
  const bool withinAYear = y1 == y2 || (y2 == y1 + 1 && (m1 > m2 || (m1 == m2 && d1 >= d2)));
  if (withinAYear) {
    const bool leap = (y1 == y2 && isLeapYear1900(y1)) || spansLeapDay(s, e, y1, y2) ||
                      (m2 == 2 && d2 == 29);
    return leap ? 366.0 : 365.0;
  }
  int first = 0, afterLast = 0;
  dateToSerial(y1, 1, 1, first);
  dateToSerial(y2 + 1, 1, 1, afterLast);
  return static_cast<double>(afterLast - first) / (y2 - y1 + 1);
}

}  // namespace

Value* fnDATE(Value* /*result*/, Value* year, Value* month, Value* day, Context* context) {
  FunctionCall call(context);
  for (const Value* v : {year, month, day})
    if (v->kind == kind::error) return call.copyOf(*v);
  if (openThreeDateArguments(*year, *month, *day, L"DATE")) return call.result();
  for (const Value* v : {year, month, day})
    if (!isScalarNumberKind(v->kind)) return call.error(errorvalue::value);
  int y, m, d;
  if (!truncateToInt(year->number, y) || !truncateToInt(month->number, m) ||
      !truncateToInt(day->number, d))
    return call.error(errorvalue::num);
  // Years below 1900 count from 1900, as two-digit years do; what still
  // lies before 1900 comes out below serial 0.
  if (y < 1900) y += 1900;
  int serial = 0;
  dateToSerial(y, m, d, serial);
  return serialResult(call, serial);
}

Value* fnDATEVALUE(Value* /*result*/, Value* date, Context* context) {
  FunctionCall call(context);
  if (openDateArgument(*date, L"DATEVALUE")) return call.result();
  if (date->kind == kind::text) {
    double x = 0;
    if (!convertDateTextStrictly(*date, call, x) || !std::isfinite(x))
      return call.error(errorvalue::value);
    int serial = 0;
    if (!truncateToInt(x, serial)) return call.error(errorvalue::value);
    return integerResult(call, serial);
  }
  if (!isScalarNumberKind(date->kind)) return call.error(errorvalue::value);
  const double whole = std::trunc(date->number);
  if (!(whole >= 1 && whole <= kLastSerial)) return call.error(errorvalue::value);
  return call.number(whole);
}

Value* fnDAY_MONTH_YEAR(Value* /*result*/, Value* serialArgument, int part, Context* context) {
  FunctionCall call(context);
  static constexpr const wchar_t* kNames[] = {L"YEAR", L"MONTH", L"DAY"};
  if (part < 1 || part > 3) return call.error(errorvalue::value);
  if (openDateArgument(*serialArgument, kNames[part - 1])) return call.result();
  double x = 0;
  if (!readDateValue(*serialArgument, call, x)) return call.error(errorvalue::value);
  int serial = 0;
  if (!wholeSerialInRange(x, serial)) return call.error(errorvalue::num);
  int y, m, d;
  serialToDate(serial, y, m, d);
  return integerResult(call, part == 1 ? y : part == 2 ? m : d);
}

Value* fnTODAY(Value* /*result*/, Context* context) {
  FunctionCall call(context);
  int y, m, d;
  currentDate(y, m, d);
  const double serial = dateSerialChecked(y, m, d);
  if (std::isnan(serial)) return call.error(errorvalue::num);
  return integerResult(call, static_cast<int>(serial));
}

Value* fnNOW(Value* /*result*/, Context* context) {
  FunctionCall call(context);
  const double serial = currentDateTimeSerial();
  if (std::isnan(serial)) return call.error(errorvalue::num);
  return call.number(serial);
}

Value* fnDAYS(Value* /*result*/, Value* end, Value* start) {
  FunctionCall call(*end);
  if (isScalarNumberKind(end->kind) && isScalarNumberKind(start->kind)) {
    const double days = std::trunc(end->number) - std::trunc(start->number);
    if (!(std::fabs(days) <= 2147483647.0)) return call.error(errorvalue::num);
    return integerResult(call, static_cast<int>(days));
  }
  return call.copyOf(subtract(*end, *start));
}

Value* fnDATEDIF(Value* /*result*/, Value* start, Value* end, Value* unit, Context* context) {
  FunctionCall call(context);
  if (openThreeDateArguments(*start, *end, *unit, L"DATEDIF")) return call.result();
  if (!isScalarNumberKind(start->kind) || !isScalarNumberKind(end->kind) ||
      unit->kind != kind::text)
    return call.error(errorvalue::value);
  int s = 0, e = 0;
  if (!wholeSerialInRange(start->number, s, true) || !wholeSerialInRange(end->number, e, true))
    return call.error(errorvalue::num);
  if (e < s) return call.error(errorvalue::num);
  int y1, m1, d1, y2, m2, d2;
  serialToDate(s, y1, m1, d1);
  serialToDate(e, y2, m2, d2);
  const std::wstring u = lowerAscii(unit->text);
  int r = 0;
  if (u == L"y") {
    r = y2 - y1 - (m2 < m1 || (m2 == m1 && d2 < d1));
  } else if (u == L"m") {
    r = 12 * (y2 - y1) + m2 - m1 - (d2 < d1);
  } else if (u == L"d") {
    r = e - s;
  } else if (u == L"md") {
    int anchor = 0;
    dateToSerial(y2, m2, d1, anchor);
    r = e - anchor;
    if (r < 0) r += daysInMonth1900(y2, m2);
  } else if (u == L"ym") {
    r = m2 - m1;
    if (r < 0) r += 12;
    r -= d2 < d1;
    if (r < 0) r += 12;
  } else if (u == L"yd") {
    int anchor = 0;
    dateToSerial(y2, m1, d1, anchor);
    r = e - anchor;
    if (r < 0) r += isLeapYear1900(y2) ? 366 : 365;
  } else {
    return call.error(errorvalue::value);
  }
  return integerResult(call, r);
}

Value* fnDAYS360(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openDateList(call, count, args, L"DAYS360")) return opened;
  double start = 0, end = 0, method = 0;
  if (count < 2 || !readDateValue(args[0], call, start) || !readDateValue(args[1], call, end) ||
      (count >= 3 && !readMethodValue(args[2], call, method)))
    return call.error(errorvalue::value);
  int s = 0, e = 0;
  if (!wholeSerialInRange(start, s, true) || !wholeSerialInRange(end, e, true))
    return call.error(errorvalue::num);
  int y1, m1, d1, y2, m2, d2;
  serialToDate(s, y1, m1, d1);
  serialToDate(e, y2, m2, d2);
  if (d1 == 31) d1 = 30;
  if (method != 0) {
    if (d2 == 31) d2 = 30;
  } else if (d2 == 31) {
    if (d1 == 30)
      d2 = 30;
    else
      moveToNextMonthStart(y2, m2, d2);
  }
  // One count for every order of the dates: an end before the start gives
  // a negative count.
  return integerResult(call, thirtyDayCount(y1, m1, d1, y2, m2, d2));
}

Value* fnYEARFRAC(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  if (Value* opened = openDateList(call, count, args, L"YEARFRAC")) return opened;
  double start = 0, end = 0, basisValue = 0;
  if (count < 2 || !readDateValue(args[0], call, start) || !readDateValue(args[1], call, end) ||
      (count >= 3 && !readCountValue(args[2], call, basisValue)))
    return call.error(errorvalue::value);
  int s = 0, e = 0;
  const double basis = std::trunc(basisValue);
  if (!wholeSerialInRange(start, s) || !wholeSerialInRange(end, e) || !(basis >= 0 && basis <= 4))
    return call.error(errorvalue::num);
  if (e < s) std::swap(s, e);
  int y1, m1, d1, y2, m2, d2;
  serialToDate(s, y1, m1, d1);
  serialToDate(e, y2, m2, d2);
  const double n = e - s;
  switch (static_cast<int>(basis)) {
    case 0:
      if (d1 == 31) d1 = 30;
      if (d2 == 31) {
        if (d1 == 30)
          d2 = 30;
        else
          moveToNextMonthStart(y2, m2, d2);
      }
      return call.number(std::abs(thirtyDayCount(y1, m1, d1, y2, m2, d2)) / 360.0);
    case 1:
      return call.number(n / actualYearLength(s, e, y1, m1, d1, y2, m2, d2));
    case 2:
      return call.number(n / 360);
    case 3:
      return call.number(n / 365);
    default:
      if (d1 == 31) d1 = 30;
      if (d2 == 31) d2 = 30;
      return call.number(std::abs(thirtyDayCount(y1, m1, d1, y2, m2, d2)) / 360.0);
  }
}

namespace {

// The start date of EDATE and EOMONTH as a calendar date and their month
// count; null when both are read, else the call's error result.
Value* readMonthShift(FunctionCall& call, Value& start, Value& months, int& y, int& m, int& d,
                      double& k) {
  double x = 0;
  if (!readDateValue(start, call, x) || !readCountValue(months, call, k))
    return call.error(errorvalue::value);
  int s = 0;
  if (!wholeSerialInRange(x, s)) return call.error(errorvalue::num);
  serialToDate(s, y, m, d);
  return nullptr;
}

}  // namespace

Value* fnEDATE(Value* /*result*/, Value* start, Value* months, Context* context) {
  FunctionCall call(context);
  if (openTwoDateArguments(*start, *months, L"EDATE")) return call.result();
  int y, m, d;
  double k = 0;
  if (Value* failed = readMonthShift(call, *start, *months, y, m, d, k)) return failed;
  // A target month before 1900 has no serial.
  if (!shiftMonths(y, m, k) || y < 1900 || y > 9999) return call.error(errorvalue::num);
  int r = 0;
  dateToSerial(y, m, std::min(d, daysInMonth1900(y, m)), r);
  return serialResult(call, r);
}

Value* fnEOMONTH(Value* /*result*/, Value* start, Value* months, Context* context) {
  FunctionCall call(context);
  if (openTwoDateArguments(*start, *months, L"EOMONTH")) return call.result();
  int y, m, d;
  double k = 0;
  if (Value* failed = readMonthShift(call, *start, *months, y, m, d, k)) return failed;
  if (!shiftMonths(y, m, k + 1) || y < 1900 || y > 10000) return call.error(errorvalue::num);
  int f = 0;
  dateToSerial(y, m, 1, f);
  if (f < 32 || f > kLastSerial + 1) return call.error(errorvalue::num);
  return integerResult(call, f - 1);
}

}  // namespace kelvo
