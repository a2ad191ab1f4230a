#pragma once
// The time-of-day and week functions: TIME, TIMEVALUE, HOUR, MINUTE,
// SECOND, WEEKDAY, WEEKNUM and ISOWEEKNUM. Each returns the Value that
// holds its result, normally the calling thread's scratch Value; result is
// not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnTIME(Value* result, Value* hour, Value* minute, Value* second, Context* context);
Value* fnTIMEVALUE(Value* result, Value* time, Context* context);
Value* fnHOUR(Value* result, Value* time, Context* context);
Value* fnMINUTE(Value* result, Value* time, Context* context);
Value* fnSECOND(Value* result, Value* time, Context* context);
Value* fnWEEKDAY(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnWEEKNUM(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnISOWEEKNUM(Value* result, Value* date);

}  // namespace kelvo
