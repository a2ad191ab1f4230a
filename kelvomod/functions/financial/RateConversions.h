#pragma once
// The small conversions beside the annuity functions: the interest of a
// straight-line loan (ISPMT), the periods for a value to grow (PDURATION)
// and the rate that grows it (RRI), effective and nominal annual rates
// (EFFECT, NOMINAL), and a principal compounded over a schedule of rates
// (FVSCHEDULE). They compute through the Value arithmetic; each returns
// the Value that holds its result, normally the calling thread's scratch
// Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// (rate, per, nper, pv).
Value* fnISPMT(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnPDURATION(Value* result, Value* rate, Value* pv, Value* fv, Context* context);
Value* fnRRI(Value* result, Value* nper, Value* pv, Value* fv, Context* context);
Value* fnEFFECT(Value* result, Value* nominalRate, Value* npery, Context* context);
Value* fnNOMINAL(Value* result, Value* effectRate, Value* npery, Context* context);
Value* fnFVSCHEDULE(Value* result, Value* principal, Value* schedule, Context* context);

}  // namespace kelvo
