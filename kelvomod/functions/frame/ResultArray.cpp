/*
 * Turns a shape computed from a function's arguments into an allocated array, or into an error
 * result that the function can return as it stands. Sizes stay 64-bit until they have been
 * checked, so a large product or sum from the arguments is refused instead of wrapping. The spill
 * test is separate and changes nothing; the caller decides what to do with its answer.
 */
#include "kelvomod/functions/frame/ResultArray.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <limits>

namespace kelvo {

bool makeResultArray(FunctionCall& call, Value& target, std::int64_t rows, std::int64_t columns) {
  // The limits come before the narrowing casts below, and the memory cap sees only positive,
  // bounded sizes. For example, 32767 columns pass the 16-bit limit and 32768 do not.
  const bool fits = rows >= 1 && columns >= 1 && rows <= std::numeric_limits<std::int32_t>::max() &&
                    columns <= std::numeric_limits<std::int16_t>::max() &&
                    arrayFitsMemoryCap(rows, columns);
  if (fits && target.makeArray(static_cast<std::int32_t>(rows), static_cast<std::int32_t>(columns)))
    return true;
  call.recordError(kErrorNotEnoughMemory);
  // The error goes into call's scratch Value even when target is another Value, so the caller
  // returns call.result() and not target.
  call.error(errorvalue::value);
  return false;
}

bool makeResultArray(FunctionCall& call, std::int64_t rows, std::int64_t columns) {
  return makeResultArray(call, call.scratch, rows, columns);
}

bool spillsPastSheet(const FunctionCall& call, std::int64_t rows, std::int64_t columns) {
  const CellLocation* at = call.current ? call.current->value.location.get() : nullptr;
  // False here means that there was no usable position to measure from, not that the result is
  // known to fit.
  if (!at || !at->isValid() || at->flags != 0) return false;
  return rows + at->row > kSheetLastRow || columns + at->column > kSheetLastColumn;
}

}  // namespace kelvo
