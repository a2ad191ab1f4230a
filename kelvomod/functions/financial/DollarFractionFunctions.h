#pragma once
// DOLLARDE and DOLLARFR: dollar prices between decimal and fractional
// notation. Each returns the Value that holds its result, normally the
// calling thread's scratch Value; result is not written.

namespace kelvo {

class Context;
class Value;

// (fractional_dollar, fraction).
Value* fnDOLLARDE(Value* result, Value* dollar, Value* fraction, Context* context);
// (decimal_dollar, fraction).
Value* fnDOLLARFR(Value* result, Value* dollar, Value* fraction, Context* context);

}  // namespace kelvo
