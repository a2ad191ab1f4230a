/*
 * Cuts the blank edge rows and columns from an array and gives what is left as a new array in the
 * call's scratch Value. Both entry points end in the same helper, one after reading its trim codes
 * from the arguments, the other with codes handed in. Row and column spans are found separately on
 * the whole source, then the block where they meet is copied.
 */
#include "kelvomod/functions/lookup/TrimRangeFunctions.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

bool rowIsBlank(const ValueArray& a, std::int32_t i) {
  for (std::int32_t j = 0; j < a.columns; ++j)
    if (a.at(i, j).kind != kind::empty) return false;
  return true;
}

bool columnIsBlank(const ValueArray& a, std::int32_t j) {
  for (std::int32_t i = 0; i < a.rows; ++i)
    if (a.at(i, j).kind != kind::empty) return false;
  return true;
}

// The kept span [first, last] of n lines under the trim code; blank(i)
// tells a blank line.
template <class Blank>
void keptSpan(std::int32_t n, std::int32_t trim, Blank blank, std::int32_t& first,
              std::int32_t& last) {
  first = 0;
  last = n - 1;
  // Stopping at n - 1 keeps at least the last line here, so a blank line set under code 1 alone
  // never comes out empty.
  if (trim & 1) {
    while (first < n - 1 && blank(first)) ++first;
  }
  if (trim & 2) {
    while (last > 0 && blank(last)) --last;
  }
}

Value* trimmed(FunctionCall& call, const Value& x, std::int32_t rowTrim, std::int32_t columnTrim) {
  if (x.kind == kind::empty) return call.error(errorvalue::ref);
  if (x.kind != kind::array || !x.array) return FunctionCall::unchanged(x);
  const ValueArray& a = *x.array;
  std::int32_t top = 0, bottom = 0, left = 0, right = 0;
  keptSpan(a.rows, rowTrim, [&](std::int32_t i) { return rowIsBlank(a, i); }, top, bottom);
  keptSpan(a.columns, columnTrim, [&](std::int32_t j) { return columnIsBlank(a, j); }, left,
           right);
  // Under code 3, three blank rows give top 2 and bottom 0, a crossed span with nothing to keep. A
  // single blank row gives 0 and 0 and stays.
  if (bottom < top || right < left) return call.error(errorvalue::ref);
  if (!call.scratch.makeArray(bottom - top + 1, right - left + 1)) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::value);
  }
  for (std::int32_t i = top; i <= bottom; ++i)
    for (std::int32_t j = left; j <= right; ++j)
      call.scratch.array->at(i - top, j - left).assign(a.at(i, j));
  return call.result();
}

// A trim argument: kinds up to integer only, missing meaning 3, the code
// within 0 to 3. False with #VALUE! set otherwise.
bool readTrimCode(FunctionCall& call, std::int32_t count, const Value* args, std::int32_t i,
                  std::int32_t& code) {
  code = 3;
  if (i >= count || args[i].kind == kind::missing) return true;
  // Relies on the numeric order of the kind codes, so renumbering them changes which arguments are
  // accepted.
  if (args[i].kind > kind::integer) return call.error(errorvalue::value), false;
  code = truncateToInt(args[i].number);
  if (code < 0 || code > 3) return call.error(errorvalue::value), false;
  return true;
}

}  // namespace

Value* fnTRIMRANGE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::value);
  std::int32_t rowTrim = 3;
  std::int32_t columnTrim = 3;
  // A bad row code ends the reading, and the error already set is returned.
  if (!readTrimCode(call, count, args, 1, rowTrim) ||
      !readTrimCode(call, count, args, 2, columnTrim))
    return call.result();
  return trimmed(call, args[0], rowTrim, columnTrim);
}

Value* fnTRO_EDGE(Value* /*result*/, Value* x, std::int32_t rowTrim, std::int32_t columnTrim,
                  Context* ctx) {
  FunctionCall call(ctx);
  // With codes 1 and 1, a wholly blank 3 x 2 array keeps its bottom right element instead of
  // giving #REF!.
  return trimmed(call, *x, rowTrim, columnTrim);
}

}  // namespace kelvo
