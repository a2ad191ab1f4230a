#pragma once
// The FEEL built-ins that build and take apart dates (whole day serials of
// the 1900 system), times (fractions of a day), date-times and durations
// (months, or seconds), and the clock readings 'now' and 'today'.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* feelDate(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelDateAndTime(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelTime(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* feelDuration(Value* result, Value* from, Context* ctx);
Value* feelYearsAndMonthsDuration(Value* result, Value* from, Value* to, Context* ctx);
Value* feelDayOfWeek(Value* result, Value* date, Context* ctx);
Value* feelMonthOfYear(Value* result, Value* date, Context* ctx);
Value* feelDayOfYear(Value* result, Value* date, Context* ctx);
Value* feelWeekOfYear(Value* result, Value* date, Context* ctx);
Value* feelNow(Value* result, Context* ctx);
Value* feelToday(Value* result, Context* ctx);

}  // namespace kelvo
