#pragma once
// GROUPBY(row_fields, values, function, [field_headers], [total_depth],
// [sort_order], [filter_array], [field_relationship]): one result row per
// group of equal keys, sorted by the keys (numbers by value before texts,
// SortKeyOrder.h), with an optional header row and a grand-total row. The
// function is a LAMBDA (its handle) or an aggregate name. Options beyond a single total row and sorting by the key
// (or, with one key column, by one result column) record error 320
// ("Partially supported argument.") and give #VALUE!.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnGROUPBY(Value* result, std::int32_t count, Value* args, Context* ctx);

}  // namespace kelvo
