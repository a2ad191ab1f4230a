#pragma once
// What SUBTOTAL and AGGREGATE ask the aggregates they run to leave out,
// and the tests against the cell mask of an argument's location. Row and
// column offsets are relative to the location's first row and column: an
// array argument's element (i, j) is tested against row flag i and cell
// flag (i, j), a scalar argument against row flag 0 and cell flag (0, 0).
// A Value without a location, or whose location has no filled mask, is
// never left out for hidden rows or nested aggregates.

#include <cstdint>

namespace kelvo {

class Value;

using AggregateSkipFlags = int;
inline constexpr AggregateSkipFlags SkipNestedAggregates = 1;
inline constexpr AggregateSkipFlags SkipHiddenRows = 2;
inline constexpr AggregateSkipFlags SkipErrors = 4;

// Row i of the argument is hidden and hidden rows are skipped.
bool skipsRow(const Value& argument, AggregateSkipFlags flags, std::int32_t i);
// Cell (i, j) of the argument, holding element, is left out: a nested
// aggregate when those are skipped, an error when errors are skipped.
// (Hidden rows are tested with skipsRow.)
bool skipsCell(const Value& argument, const Value& element, AggregateSkipFlags flags,
               std::int32_t i, std::int32_t j);
// A scalar argument is left out: row 0 hidden, cell (0, 0) nested, or an
// error.
bool skipsScalar(const Value& argument, AggregateSkipFlags flags);

}  // namespace kelvo
