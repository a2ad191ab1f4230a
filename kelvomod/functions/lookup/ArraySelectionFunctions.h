#pragma once
// The functions that pick arguments, rows or columns, cut an array, enlarge
// it, or keep the rows or columns that a condition selects: CHOOSE,
// CHOOSECOLS, CHOOSEROWS, DROP, EXPAND and FILTER. Every implementation
// has the dispatcher's form; an array argument of CHOOSECOLS, CHOOSEROWS,
// DROP and EXPAND that is not an array counts as a 1-by-1 array.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// CHOOSE(index, value1, ...): by a number, per element of an array of
// indexes, or per trial of a trial-vector index.
Value* fnCHOOSE(Value* result, std::int32_t count, Value* args, Context* ctx);
// CHOOSECOLS(array, col_num1, ...), CHOOSEROWS(array, row_num1, ...):
// negative numbers count from the end.
Value* fnCHOOSECOLS(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnCHOOSEROWS(Value* result, std::int32_t count, Value* args, Context* ctx);
// DROP(array, rows, [columns]): negative counts drop from the end.
Value* fnDROP(Value* result, std::int32_t count, Value* args, Context* ctx);
// EXPAND(array, rows, [columns], [pad_with]).
Value* fnEXPAND(Value* result, std::int32_t count, Value* args, Context* ctx);
// FILTER(array, include, [if_empty]): an include of one column keeps rows,
// an include of one row keeps columns.
Value* fnFILTER(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
