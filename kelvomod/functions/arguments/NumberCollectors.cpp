/*
 * Turns worksheet arguments into lists of doubles whose element 0 is a placeholder, so the numbers
 * start at index 1. Arguments can be gathered singly or one list each; the second way decides
 * first which arguments to pass over and sends the others through the single collector. The
 * separate lists can then be joined into one. Callers have to test the returned status before
 * using a list, because a failure leaves nothing in it.
 */
#include "kelvomod/functions/arguments/NumberCollectors.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/arguments/CollectorKinds.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <utility>

namespace kelvo {
namespace {

// The failure status: list emptied, the error in the scratch Value.
Value* collectionFailed(FunctionCall& call, NumberList& list, ErrorValueCode code) {
  // A failed list loses its placeholder too: size 0 after a failure differs from size 1, which
  // means success without numbers.
  list.clear();
  return call.error(code);
}

// Whether the cell (i, j) of an array argument is skipped by the flags.
bool skippedByFlags(const Value& array, std::int32_t i, std::int32_t j, std::int32_t flags) {
  // Packed numbers hold no error.
  if ((flags & collectskip::errorCells) && !array.array->isPacked() &&
      array.array->at(i, j).kind == kind::error)
    return true;
  // Hidden rows and nested cells are known only through the mask; without one just the error test
  // above can skip a cell.
  const CellMask* mask = array.location ? array.location->mask.get() : nullptr;
  if (!mask) return false;
  const auto row = static_cast<std::size_t>(i);
  // A row beyond the end of rowFlags counts as visible.
  if ((flags & collectskip::hiddenRows) && row < mask->rowFlags.size() && mask->rowFlags[row])
    return true;
  // The flags lie row by row in the width of the mask's grid, not of the array: with gridColumns
  // 10, cell (2, 3) has its flag at 23.
  const std::size_t flagAt = row * mask->gridColumns + static_cast<std::size_t>(j);
  return (flags & collectskip::nestedCells) && flagAt < mask->cellFlags.size() &&
         mask->cellFlags[flagAt] != 0;
}

// The number that a cell of an array gives (appended to list), or the
// failure. multiCell: the array has more than one cell.
bool collectArrayCell(FunctionCall& call, const Value& cell, CollectMode mode, bool multiCell,
                      NumberList& list) {
  if (isNumberKind(cell)) {
    list.push_back(cell.number);
    return true;
  }
  if (cell.kind == kind::empty) {
    // In mode 1 the empty cell of a one-cell array adds nothing, yet the collection still
    // succeeds.
    if (mode == 3 || (mode == 1 && multiCell)) list.push_back(0);
    return true;
  }
  if (isBooleanOrText(cell)) {
    if ((mode == 0 && multiCell) || mode == 2) return true;
    collectionFailed(call, list, forbiddenTextError(mode));
    return false;
  }
  if (cell.kind == kind::error) {
    // The cell's own error becomes the status, not a fixed code.
    call.copyOf(cell);
    list.clear();
    return false;
  }
  collectionFailed(call, list, errorvalue::value);
  return false;
}

}  // namespace

Value* collectNumbers(const Value& argument, CollectMode mode, NumberList& list, Context* ctx,
                      bool takeSamples, std::int32_t skipFlags) {
  FunctionCall call(ctx);
  list.assign(1, 0.0);
  // TRUE is set in advance and only failures overwrite it, so the success paths just return the
  // scratch Value.
  call.scratch.setBoolean(1);
  if (argument.kind == kind::trialVector) {
    const auto* trials = dynamic_cast<const VectorValue*>(argument.payload.get());
    if (!takeSamples || !trials) return collectionFailed(call, list, errorvalue::value);
    // A negative count is taken as 0, since its conversion to size_t would ask for an enormous
    // reserve.
    list.reserve(static_cast<std::size_t>(trials->count > 0 ? trials->count : 0) + 1);
    for (std::int32_t i = 1; i <= trials->count; ++i) list.push_back(trials->element(i));
    return call.result();
  }
  if (argument.kind == kind::array && argument.array) {
    const ValueArray& a = *argument.array;
    // The product is widened to 64 bits so that it cannot overflow. It counts skipped cells too:
    // three cells with two hidden still follow the multi-cell rules.
    const bool multiCell = static_cast<std::int64_t>(a.rows) * a.columns > 1;
    // One allocation for the most the array can give, never a growing copy.
    list.reserve(static_cast<std::size_t>(a.rows) * static_cast<std::size_t>(a.columns) + 1);
    for (std::int32_t i = 0; i < a.rows; ++i)
      for (std::int32_t j = 0; j < a.columns; ++j) {
        if (skippedByFlags(argument, i, j, skipFlags)) continue;
        if (a.isPacked())
          list.push_back(a.packedRow(i)[j]);
        else if (!collectArrayCell(call, a.at(i, j), mode, multiCell, list))
          return call.result();
      }
    return call.result();
  }
  if (isNumberKind(argument)) {
    list.push_back(argument.number);
  } else if (argument.kind == kind::empty) {
    if (mode == 3) list.push_back(0);
  } else if (isBooleanOrText(argument)) {
    return collectionFailed(call, list, forbiddenTextError(mode));
  } else if (argument.kind == kind::error) {
    call.copyOf(argument);
    list.clear();
  } else {
    return collectionFailed(call, list, errorvalue::value);
  }
  return call.result();
}

Value* collectNumbersPerArgument(std::int32_t count, const Value* args, CollectMode mode,
                                 NumberLists& lists, Context* ctx, std::int32_t skipFlags) {
  lists.assign(static_cast<std::size_t>(count > 0 ? count : 0) + 1, NumberList{});
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& argument = args[a];
    NumberList& list = lists[static_cast<std::size_t>(a) + 1];
    // In mode 2 collectNumbers would answer a directly given text with #VALUE!, so it must be
    // passed over before the call. A skipped argument keeps a list of size 0, without the
    // placeholder.
    const bool skipped = (argument.kind == kind::empty && mode != 3) ||
                         (isBooleanOrText(argument) && mode == 2);
    if (skipped) continue;
    const Value* status = collectNumbers(argument, mode, list, ctx, false, skipFlags);
    if (status->kind == kind::error) {
      // The status lies in the scratch Value, not in the lists, so it survives the clearing.
      lists.clear();
      return const_cast<Value*>(status);
    }
  }
  // TRUE is written afresh because collectNumbers may not have run at all, as with count 0 or only
  // skipped arguments.
  FunctionCall call(ctx);
  call.scratch.setBoolean(1);
  return call.result();
}

void concatNumberLists(NumberLists &&lists, NumberList &joined) {
  std::size_t total = 1;
  std::vector<std::size_t> filled;
  for (std::size_t a = 1; a < lists.size(); ++a)
    if (!lists[a].empty()) {
      // The joined list has one placeholder, so each list adds its size less one: {0, 4, 5} and
      // {0, 7} give 1 + 2 + 1 = 4 elements, {0, 4, 5, 7}. Lists of size 0 are left out, as begin()
      // + 1 would run past their end.
      total += lists[a].size() - 1;
      filled.push_back(a);
    }
  // A single list is taken over as it is, without a copy.
  if (filled.size() == 1) {
    joined = std::move(lists[filled.front()]);
    return;
  }
  joined.reserve(total);
  joined.assign(1, 0.0);
  for (std::size_t a : filled)
    joined.insert(joined.end(), lists[a].begin() + 1, lists[a].end());
}

}  // namespace kelvo
