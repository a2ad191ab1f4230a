/*
 * Answers the four working-day worksheet functions through two shared bodies, networkDays for
 * counting and workDay for stepping. Both build a default calendar on the stack and pass it to
 * openWorkingDays, which checks the arguments and sets the weekend before the holidays. They then
 * check the serial range, ask the calendar and write the answer into the call's scratch value. A
 * WorkingDayForm tells the plain functions from the INTL ones.
 */
#include "kelvomod/functions/date/WorkingDayFunctions.h"

#include "kelvomod/functions/date/DateArguments.h"
#include "kelvomod/functions/date/WorkingDayCalendar.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// What distinguishes the four functions: whether the weekend is chosen
// (the INTL forms, weekend third, holidays fourth) and their names.
struct WorkingDayForm {
  const wchar_t* name;
  bool chosenWeekend;
};

// The common opening: analysis, error arguments, the two dates (or date
// and count), the weekend and the holidays. Null when the call goes on,
// else the Value holding its result.
Value* openWorkingDays(FunctionCall& call, const WorkingDayForm& form, std::int32_t count,
                       const Value* args, double& first, double& second,
                       WorkingDayCalendar& calendar, bool secondIsCount) {
  if (openArgumentList(count, args, true, form.name)) return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  // The count is tested first, so args[0] and args[1] are read only when both exist.
  if (count < 2 || !readDateValue(args[0], call, first) ||
      !(secondIsCount ? readCountValue(args[1], call, second)
                      : readDateValue(args[1], call, second)))
    return call.error(errorvalue::value);
  std::int32_t holidaysAt = 2;
  if (form.chosenWeekend) {
    holidaysAt = 3;
    // A missing weekend argument keeps the calendar's default of Saturday and Sunday.
    if (count >= 3 && args[2].kind != kind::missing) {
      const Value& weekend = args[2];
      if (weekend.kind == kind::text) {
        if (weekend.text.size() != 7) return call.error(errorvalue::value);
        calendar.setWeekendText(weekend.text);
      } else if (isScalarNumberKind(weekend.kind)) {
        // An unknown weekend number gives #NUM!, while a text of the wrong length or another kind
        // gives #VALUE!.
        if (!calendar.setWeekendCode(weekend.number)) return call.error(errorvalue::num);
      } else {
        return call.error(errorvalue::value);
      }
      // A weekend of "1111111" passes the length check but leaves no working day. Stepping would
      // then divide by zero working days per week, so the call ends here.
      if (!calendar.hasWorkingDay()) return call.error(errorvalue::value);
    }
  }
  // Comes after the weekend is settled because setHolidays drops holidays that fall on weekend
  // days.
  if (count > holidaysAt)
    if (const auto failure = calendar.setHolidays(args[holidaysAt])) return call.error(*failure);
  return nullptr;
}

Value* networkDays(const WorkingDayForm& form, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  double start = 0, end = 0;
  WorkingDayCalendar calendar;
  if (Value* opened = openWorkingDays(call, form, count, args, start, end, calendar, false))
    return opened;
  int s = 0, e = 0;
  if (!wholeSerialInRange(start, s) || !wholeSerialInRange(end, e))
    return call.error(errorvalue::num);
  // countWorkingDays needs its bounds in ascending order; the next line puts the direction back as
  // a sign. Both ends count, so the same working day as start and end gives 1, and swapping two
  // different dates only changes the sign.
  const std::int64_t days = calendar.countWorkingDays(std::min(s, e), std::max(s, e));
  call.scratch.setInteger(static_cast<std::int32_t>(e < s ? -days : days));
  return call.result();
}

// The day reached, or #NUM!; the result kind is the caller's.
Value* workDay(const WorkingDayForm& form, std::int32_t count, Value* args, Context* context,
               bool integerResult) {
  FunctionCall call(context);
  double start = 0, days = 0;
  WorkingDayCalendar calendar;
  if (Value* opened = openWorkingDays(call, form, count, args, start, days, calendar, true))
    return opened;
  const double s = std::trunc(start);
  const double n = std::trunc(days);
  // Each working-day step covers at least one calendar day, so a start of 10 with -11 days must
  // end below 0 and is refused without stepping. NaN in either value fails these tests too.
  if (!(s >= 0 && s <= kLastSerial) || !(s + n >= 0)) return call.error(errorvalue::num);
  // No step count beyond the span of the serials can end within it.
  if (!(std::fabs(n) <= kLastSerial)) return call.error(errorvalue::num);
  const auto serial = static_cast<std::int64_t>(s);
  // Zero days return the start itself, even on a weekend or holiday; stepWorkingDays would treat 0
  // as a backward direction.
  const std::int64_t reached =
      n == 0 ? serial
             : calendar.stepWorkingDays(serial, static_cast<std::int64_t>(n), 0, kLastSerial);
  // Stepping can stop on a day just outside the limits it was given, so the result still has to be
  // checked.
  if (reached < 0 || reached > kLastSerial) return call.error(errorvalue::num);
  // WORKDAY.INTL asks for an integer, WORKDAY for a number; with zero days both return an integer.
  if (integerResult || n == 0)
    call.scratch.setInteger(static_cast<std::int32_t>(reached));
  else
    call.scratch.setNumber(static_cast<double>(reached));
  return call.result();
}

constexpr WorkingDayForm kNetworkDays{L"NETWORKDAYS", false};
constexpr WorkingDayForm kNetworkDaysIntl{L"NETWORKDAYS.INTL", true};
constexpr WorkingDayForm kWorkDay{L"WORKDAY", false};
constexpr WorkingDayForm kWorkDayIntl{L"WORKDAY.INTL", true};

}  // namespace

Value* fnNETWORKDAYS(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return networkDays(kNetworkDays, count, args, context);
}

Value* fnNETWORKDAYS_INTL(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return networkDays(kNetworkDaysIntl, count, args, context);
}

Value* fnWORKDAY(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return workDay(kWorkDay, count, args, context, false);
}

Value* fnWORKDAY_INTL(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  return workDay(kWorkDayIntl, count, args, context, true);
}

}  // namespace kelvo
