#pragma once
// The table queries of structured models: SELECT and PIVOT over a table
// that carries a table index, and QorJoin of two tables with header rows.
// Each builds its result in the calling thread's scratch Value and returns
// it.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// SELECT(table, clause [, aggregation]): the values of the records the
// clause selects, one per combination of the fields it leaves free, or
// aggregated over the fields it marks "agg".
Value* SELECT(Value* result, std::int32_t count, Value* args, Context* context);
// PIVOT(table, column fields, row fields): the records' values laid out as
// a grid, rows by the row fields' combinations, columns by the column
// fields'.
Value* PIVOT(Value* result, std::int32_t count, Value* args, Context* context);
// QorJoin(left, right, clause [, mode]): a header row and one row per
// matching pair of data rows (left row order, then right row order): all
// columns (mode 0), the left ones (1) or the right ones (2).
Value* QorJoin(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
