#pragma once
// SORT, SORTBY and UNIQUE: the items (rows, or columns) of an array
// reordered by the text keys of one key line (SORTBY: the lines that its
// by ranges select inside the array's range, further keys re-sorting the
// runs of equal values of the key before), or kept once by the key of
// their first element. Keys are the elements' texts (Value::toText): SORT lower-cases
// them, UNIQUE keeps their case; they order by character code, so numbers
// order as texts.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnSORT(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSORTBY(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnUNIQUE(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
