#pragma once
// SORT and UNIQUE: the items (rows, or columns) of an array reordered by
// the text keys of one key line, or kept once by the key of their first
// element. Keys are the elements' texts (Value::toText): SORT lower-cases
// them, UNIQUE keeps their case; they order by character code, so numbers
// order as texts.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnSORT(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnUNIQUE(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
