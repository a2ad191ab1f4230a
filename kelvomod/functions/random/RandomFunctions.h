#pragma once
// The generated arrays: RANDARRAY draws uniform numbers from the context's
// variate generator, SEQUENCE fills an arithmetic sequence. Both refuse a
// shape beyond the sheet's 1,048,576 rows or 16,384 columns (#NUM!) and a
// shape whose elements would not fit the memory cap (error 2, #NUM!).
// Each returns the Value that holds its result, normally the calling
// thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// Arguments: [rows], [columns], [min], [max], [whole].
Value* fnRANDARRAY(Value* result, std::int32_t count, Value* args, Context* ctx);
// Arguments: rows, [columns], [start], [step].
Value* fnSEQUENCE(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
