#pragma once
// SORT, SORTBY and UNIQUE: the items (rows, or columns) of an array
// reordered by the elements of one key line (SORTBY: the lines that its
// by ranges select inside the array's range, further keys re-sorting the
// runs of equal values of the key before), in the order of SortKeyOrder.h
// (numbers by value before texts); or kept once by the key of their first
// element, its text with its case (Value::toText).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnSORT(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnSORTBY(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnUNIQUE(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
