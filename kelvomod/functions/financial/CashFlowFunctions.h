#pragma once
// NPV, XNPV and MIRR: present values and the modified internal rate of a
// series of cash flows, computed through the Value arithmetic so that
// rates and flows of any evaluation kind give results of that kind. Each
// returns the Value that holds its result, normally the calling thread's
// scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// (rate, value1, value2, ...): arrays are read column by column.
Value* fnNPV(Value* result, std::int32_t count, Value* args, Context* context);
// (rate, values, dates).
Value* fnXNPV(Value* result, Value* rate, Value* values, Value* dates, Context* context);
// (values, finance_rate, reinvest_rate): values are read row by row.
Value* fnMIRR(Value* result, Value* values, Value* financeRate, Value* reinvestRate,
              Context* context);

}  // namespace kelvo
