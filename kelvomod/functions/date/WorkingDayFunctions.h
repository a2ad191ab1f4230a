#pragma once
// The working-day functions: NETWORKDAYS and WORKDAY with the Saturday and
// Sunday weekend, NETWORKDAYS.INTL and WORKDAY.INTL with a chosen weekend,
// all with an optional holiday list. Each returns the Value that holds its
// result, normally the calling thread's scratch Value; result is not
// written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnNETWORKDAYS(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnNETWORKDAYS_INTL(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnWORKDAY(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnWORKDAY_INTL(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
