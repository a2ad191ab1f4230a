#pragma once
// The annuity identity pv·(1 + r)^n + pmt·k·((1 + r)^n − 1)/r + fv = 0
// (k = 1 + r for payments at the start of each period, else 1) solved for
// the present value, the future value, the payment and the number of
// periods, and a payment split into its interest and principal parts. The
// worksheet functions compute through the Value arithmetic, so that rates,
// payments and values of any evaluation kind give results of that kind;
// each returns the Value that holds its result, normally the calling
// thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The payment per period on doubles; start selects payments at the start
// of each period.
double annuityPayment(double rate, double nper, double pv, double fv, bool start);

// (rate, nper, pmt, [fv], [type]).
Value* fnPV(Value* result, std::int32_t count, Value* args, Context* context);
// (rate, nper, pmt, [pv], [type]).
Value* fnFV(Value* result, std::int32_t count, Value* args, Context* context);
// (rate, nper, pv, [fv], [type]).
Value* fnPMT(Value* result, std::int32_t count, Value* args, Context* context);
// (rate, pmt, pv, [fv], [type]).
Value* fnNPER(Value* result, std::int32_t count, Value* args, Context* context);
// IPMT (interest set) and PPMT: (rate, per, nper, pv, [fv], [type]).
Value* fnIPMT(Value* result, std::int32_t count, Value* args, std::int32_t interest,
              Context* context);

}  // namespace kelvo
