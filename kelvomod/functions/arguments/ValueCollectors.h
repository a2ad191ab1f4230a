#pragma once
// The value collectors of the worksheet functions: the forms of the number
// collectors that keep each usable element as a Value (trial vectors and
// analysis values included), for the functions that compute over any kind
// the arithmetic takes (KURT, SKEW, CORREL, SLOPE, ...). Each returns its
// status in the calling thread's scratch Value, as the number collectors
// do.

#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace kelvo {

class Context;

// A value list: element 0 carries no data, elements 1 to count are copies
// bound to the context of the argument each came from.
using ValueList = std::deque<Value>;
using ValueLists = std::vector<ValueList>;

// The elements of a list (0 for an empty list).
inline std::int32_t valueCount(const ValueList& list) {
  return list.empty() ? 0 : static_cast<std::int32_t>(list.size()) - 1;
}

// Copies of the elements of an array that hold numbers, trial vectors,
// dimensioned arrays or the derivative, interval and analysis kinds, in
// row-major order; texts, booleans and empty cells are left out, and the
// first error element is the result (the list emptied). A non-array gives
// one copy of itself. TRUE otherwise.
Value* collectArrayValues(const Value& argument, ValueList& list, Context* ctx);

// One value list per argument, lists[1] to lists[count]: numbers, trial
// vectors, dimensioned arrays and the derivative, interval and analysis
// kinds (3 to 20) give a copy; empty arguments the number 0 in mode 3 and
// nothing otherwise; booleans and texts as in collectNumbersPerArgument;
// errors themselves; arrays what collectArrayValues gives; other kinds
// #VALUE!. The first failure empties every list.
Value* collectValuesPerArgument(std::int32_t count, const Value* args, CollectMode mode,
                                ValueLists& lists, Context* ctx);

// The lists 1 to n one after the other in one value list; each element is
// copied with its context.
void concatValueLists(const ValueLists& lists, ValueList& joined);

// The usable pairs of x and y as copies of their cells, whatever their
// kinds; otherwise as collectNumberPairs.
Value* collectValuePairs(const Value& x, const Value& y, CollectMode mode, ValueList& xs,
                         ValueList& ys, Context* ctx);

}  // namespace kelvo
