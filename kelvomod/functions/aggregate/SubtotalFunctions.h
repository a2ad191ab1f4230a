#pragma once
// SUBTOTAL and AGGREGATE: an aggregate chosen by a function number, which
// can leave out hidden rows, cells that hold a SUBTOTAL or AGGREGATE
// formula themselves, and error values. Both have the dispatcher's form.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// SUBTOTAL(function number, data...): 1 to 11 leave out nested SUBTOTAL
// cells, 101 to 111 hidden rows as well.
Value* fnSUBTOTAL(Value* result, std::int32_t count, Value* args, Context* ctx);
// AGGREGATE(function number, options, data...): 1 to 13 over all the data
// arguments, 14 to 19 over the data array and k (or p); the options 0 to 7
// choose what is left out.
Value* fnAGGREGATE(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
