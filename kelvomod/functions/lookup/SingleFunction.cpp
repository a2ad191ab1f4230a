// SINGLE: the implicit intersection behind the "@" prefix.
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// The element of a located array that the calling cell selects: in a
// one-row range the cell's column, else in a one-column range the cell's
// row. Null when the cell lies outside or the range is two-dimensional.
const Value* elementInCallerLine(const Value& array, const CellLocation& range,
                                 const CellLocation& cell) {
  if (range.row == range.lastRow && cell.column >= range.column && cell.column <= range.lastColumn)
    return cellAt(array, 0, cell.column - range.column);
  if (range.column == range.lastColumn && cell.row >= range.row && cell.row <= range.lastRow)
    return cellAt(array, cell.row - range.row, 0);
  return nullptr;
}

}  // namespace

Value* fnSINGLE(Value* /*result*/, Value* x) {
  if (x->kind != kind::array || !x->array) return FunctionCall::unchanged(*x);
  FunctionCall call(*x);
  const CellLocation* range = x->location.get();
  const CellLocation* cell = call.current ? call.current->value.location.get() : nullptr;
  if (!range || !range->isValid() || !cell || !cell->isValid())
    return call.copyOf(x->array->at(0, 0));
  const Value* element = elementInCallerLine(*x, *range, *cell);
  return element ? call.copyOf(*element) : call.error(errorvalue::value);
}

}  // namespace kelvo
