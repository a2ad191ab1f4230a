#pragma once
// The depreciation of an asset per period: straight line (SLN), sum of
// years' digits (SYD), fixed declining balance (DB), double or factor
// declining balance (DDB) and declining balance over a span of periods
// with the switch to straight line (VDB). SLN, SYD and DB compute through
// the Value arithmetic; DDB and VDB on numbers. Each returns the Value that
// holds its result, normally the calling thread's scratch Value; result is
// not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnSLN(Value* result, Value* cost, Value* salvage, Value* life, Context* context);
Value* fnSYD(Value* result, Value* cost, Value* salvage, Value* life, Value* per, Context* context);
// (cost, salvage, life, period, [month = 12]).
Value* fnDB(Value* result, std::int32_t count, Value* args, Context* context);
// (cost, salvage, life, period, [factor = 2]).
Value* fnDDB(Value* result, std::int32_t count, Value* args, Context* context);
// (cost, salvage, life, start_period, end_period, [factor = 2], [no_switch]).
Value* fnVDB(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
