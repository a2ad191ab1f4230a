#pragma once
// The Treasury-bill functions: price (TBILLPRICE), yield (TBILLYIELD) and
// bond-equivalent yield (TBILLEQ) of a bill of at most one year, counted in
// actual days. The third argument is carried through the Value
// arithmetic. Each returns the Value that holds its result, normally the
// calling thread's scratch Value; result is not written.

namespace kelvo {

class Context;
class Value;

Value* fnTBILLEQ(Value* result, Value* settlement, Value* maturity, Value* discount,
                 Context* context);
Value* fnTBILLPRICE(Value* result, Value* settlement, Value* maturity, Value* discount,
                    Context* context);
Value* fnTBILLYIELD(Value* result, Value* settlement, Value* maturity, Value* pr, Context* context);

}  // namespace kelvo
