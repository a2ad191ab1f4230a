// The lazy evaluation of one element of a range argument.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

bool CEvaluator::evalArrayArg(Symbol* formula, Value& array, std::int32_t row,
                              std::int32_t column, bool& computed) {
  computed = true;
  const CellLocation* range = array.location.get();
  if (!range) return true;
  const std::int32_t slot = context->threadIndex();
  Symbol* rangeSymbol = formula ? formula->list.byLocation(range, slot) : nullptr;
  if (!rangeSymbol) {
    context->setErrorAt(kErrorArgumentNotReference, nullptr, range);
    return false;
  }
  CellLocation at;
  at.set(range->sheet, range->row + row, range->column + column, 0, 0, range->book);
  // A range of a column's cells lists the blocks of its cells.
  const ColumnPart* part = rangeSymbol->columnPart();
  Symbol* cell =
      part ? (column == 0 ? part->cellAt(row) : nullptr) : rangeSymbol->list.byLocation(&at, slot);
  if (!cell) return true;
  std::uint8_t& changed = slotFlag(cell->changed, cell->slotChanged(), slot);
  if (changed) return true;
  std::uint8_t& nested = slot < 0 ? nestedRun : slotNestedRun[static_cast<std::size_t>(slot)];
  if (cell->definition && cell->definition->code) {
    // Computed now, whatever the pass marks of its precedents say: the
    // call reads it before the pass reached it.
    nested = 1;
    computeSymbol(cell, nullptr, true);
    context->setCurrentSymbol(formula);
    nested = 0;
    if (context->threadErrorCount() != 0) return false;
  }
  changed = 1;
  if (array.kind == kind::array && array.array && row < array.array->rows &&
      column < array.array->columns)
    array.array->at(row, column).assign(cell->value);
  computed = false;
  return true;
}

}  // namespace kelvo
