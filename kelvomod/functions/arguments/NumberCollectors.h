#pragma once
// The number collectors of the worksheet functions: one argument's numbers
// as a list (collectNumbers), one list per argument
// (collectNumbersPerArgument) joined into one (concatNumberLists), the
// usable pairs of two arguments (collectNumberPairs). They decide once for the whole library which
// kinds of value count as numbers, which are skipped and which make the calling function fail. Each
// returns its status in the calling thread's scratch Value: TRUE when the collection succeeded,
// else the error value that the caller returns as its own result.

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;
class Value;

// How empty cells, booleans and texts count (CollectMode 0 to 5):
//   0 skipped in a multi-cell array; a boolean or text in a one-cell array
//     or given directly is #VALUE!; empty values skipped;
//   1 an empty cell of a multi-cell array counts 0; booleans and texts
//     #VALUE!;
//   2 booleans and texts inside arrays skipped, given directly #VALUE!;
//   3 empty values count 0; booleans and texts #VALUE!;
//   4 empty values skipped; booleans and texts #VALUE!;
//   5 empty values skipped; booleans and texts #NUM!.
using CollectMode = std::int32_t;

// CollectSkipFlags of collectNumbers: cells the argument's cell mask marks
// as nested SUBTOTAL or AGGREGATE formulas, hidden rows, error cells.
namespace collectskip {
inline constexpr std::int32_t nestedCells = 1;
inline constexpr std::int32_t hiddenRows = 2;
inline constexpr std::int32_t errorCells = 4;
}  // namespace collectskip

// A number list: element 0 holds 0.0, elements 1 to count the numbers
// (size count + 1). Empty after a failure.
using NumberList = std::vector<double>;

// The numbers of one argument in row-major order. With takeSamples a trial
// vector gives its trial values; without, it is #VALUE!.
Value* collectNumbers(const Value& argument, CollectMode mode, NumberList& list, Context* ctx,
                      bool takeSamples, std::int32_t skipFlags);

// One number list per argument, lists[1] to lists[count] (lists[0] and
// the list of an argument that gave nothing are empty): numbers give
// themselves, empty arguments 0 in mode 3 and nothing otherwise, booleans
// and texts given directly nothing in mode 2, #NUM! in mode 5 and #VALUE!
// otherwise, arrays what collectNumbers gives (trial vectors #VALUE!). The
// first failure empties every list.
using NumberLists = std::vector<NumberList>;
Value* collectNumbersPerArgument(std::int32_t count, const Value* args, CollectMode mode,
                                 NumberLists& lists, Context* ctx, std::int32_t skipFlags);

// The numbers of a list (0 for an empty list).
inline std::int32_t numberCount(const NumberList& list) {
  return list.empty() ? 0 : static_cast<std::int32_t>(list.size()) - 1;
}

// The lists 1 to n one after the other in one number list; the lists are
// used up (a single one is moved, not copied).
void concatNumberLists(NumberLists &&lists, NumberList &joined);

// The usable pairs of x and y (each walked in its own row-major order): two
// lists of equal count. Different cell counts give #N/A, no usable pair
// #DIV/0!, the first error cell (x before y) that error.
Value* collectNumberPairs(const Value& x, const Value& y, CollectMode mode, NumberList& xs,
                          NumberList& ys, Context* ctx);

}  // namespace kelvo
