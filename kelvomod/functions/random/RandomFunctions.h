#pragma once
// RAND and RANDBETWEEN draw one uniform number from the generator stream
// of their call site (instance); in a simulation each trial takes the
// number the model prepared for the call site, and a pass of several trials
// gives a trial vector. The generated arrays:
// RANDARRAY draws uniform numbers from the context's
// variate generator, SEQUENCE fills an arithmetic sequence. Both refuse a
// shape beyond the sheet's 1,048,576 rows or 16,384 columns (#NUM!) and a
// shape whose elements would not fit the memory cap (error 2, #NUM!).
// Each returns the Value that holds its result, normally the calling
// thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnRAND(Value* result, std::int32_t instance, Context* ctx);
// Bounds of a kind above 4 give #NUM!; bottom above top #NUM!.
Value* fnRANDBETWEEN(Value* result, std::int32_t instance, Value* bottom, Value* top);
// Arguments: [rows], [columns], [min], [max], [whole].
Value* fnRANDARRAY(Value* result, std::int32_t count, Value* args, Context* ctx);
// Arguments: rows, [columns], [start], [step].
Value* fnSEQUENCE(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
