#pragma once
// The calendar date functions on the 1900 date serial: DATE, DATEVALUE,
// DAY, MONTH and YEAR, TODAY and NOW, DAYS, DATEDIF, DAYS360, YEARFRAC,
// EDATE and EOMONTH. Each returns the Value that holds its result,
// normally the calling thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnDATE(Value* result, Value* year, Value* month, Value* day, Context* context);
Value* fnDATEVALUE(Value* result, Value* date, Context* context);
// part: 1 year, 2 month, 3 day.
Value* fnDAY_MONTH_YEAR(Value* result, Value* serial, int part, Context* context);
Value* fnTODAY(Value* result, Context* context);
Value* fnNOW(Value* result, Context* context);
Value* fnDAYS(Value* result, Value* end, Value* start);
Value* fnDATEDIF(Value* result, Value* start, Value* end, Value* unit, Context* context);
Value* fnDAYS360(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnYEARFRAC(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnEDATE(Value* result, Value* start, Value* months, Context* context);
Value* fnEOMONTH(Value* result, Value* start, Value* months, Context* context);

}  // namespace kelvo
