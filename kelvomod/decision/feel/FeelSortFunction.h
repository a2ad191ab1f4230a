#pragma once
// The FEEL built-in 'sort' (a table's rows ordered by one column): the
// keys are the texts of the column's values (numbers as their number texts,
// so 10 comes before 9; texts folded to lower case), compared by character
// code. A column or order that does not fit records error 269.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// tbl, col (1-based position or component name; default 1), order (1
// ascending, the default, or -1 descending).
Value* feelSort(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
