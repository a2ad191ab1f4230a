// Symbols without code of their own that cover cells assembled from the
// symbols they cover: element entries of an array (x[2]), cells of a range,
// and spilled arrays laid over a range.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>

namespace kelvo {
namespace {

bool isOneCell(const CellLocation& l) { return l.row == l.lastRow && l.column == l.lastColumn; }

bool isArrayValue(const Value& v) { return v.kind == kind::array && v.array; }

// The element of from at the worksheet cell (row, column) when from covers
// it, else null; a non-array from is its own element. A packed from is read
// into scratch.
const Value* elementAt(const Value& from, const CellLocation& fromAt, std::int32_t row,
                       std::int32_t column, Value& scratch) {
  if (!isArrayValue(from)) return &from;
  const std::int32_t r = row - fromAt.row;
  const std::int32_t c = column - fromAt.column;
  if (r >= 0 && c >= 0 && r < from.array->rows && c < from.array->columns)
    return &from.array->read(r, c, scratch);
  return nullptr;
}

// Element (r, c) of the target array becomes v. In a workbook model's ranges
// an integer goes in as the number it is, and a packed range stays packed.
void assignElement(const Context& context, ValueArray& target, std::int32_t r, std::int32_t c,
                   const Value& v) {
  if (context.workbookModelCells && v.kind == kind::integer && !v.binding && !v.declaredType)
    target.setNumberAt(r, c, v.number);
  else
    target.assignAt(r, c, v);
}

// What a one-cell precedent gives the range's element: its value, or the
// first element of an array it holds (read into scratch when packed).
const Value& cellElement(const Value& cell, Value& scratch) {
  return isArrayValue(cell) && cell.array->rows > 0 && cell.array->columns > 0
             ? cell.array->read(0, 0, scratch)
             : cell;
}

// Element (r, c) of the target array becomes the element of from at the
// worksheet cell (row, column), or #N/A where from does not cover it.
void takeElementAt(const Context& context, const Value& from, const CellLocation& fromAt,
                   std::int32_t row, std::int32_t column, ValueArray& target, std::int32_t r,
                   std::int32_t c, Value& scratch) {
  if (const Value* element = elementAt(from, fromAt, row, column, scratch))
    assignElement(context, target, r, c, *element);
  else
    target.at(r, c).setError(errorvalue::na);
}

// A one-cell target becomes the element of from at the worksheet cell (row,
// column), or #N/A where from does not cover it.
void takeOneCellAt(Context* context, Value& target, const Value& from, const CellLocation& fromAt,
                   std::int32_t row, std::int32_t column) {
  Value scratch(context);
  Value element(context);
  if (const Value* e = elementAt(from, fromAt, row, column, scratch))
    element.assign(*e);
  else
    element.setError(errorvalue::na);
  target.assign(element);
}

// Whether a precedent has something new for this pass.
bool hasNewValue(Symbol& p, std::int32_t slot) {
  return slotFlag(p.changed, p.slotChanged(), slot) != 0 ||
         (p.definition && p.definition->isVolatile);
}

}  // namespace

bool CEvaluator::assembleFromPrecedents(Symbol& s) {
  if (ColumnPart* part = s.columnPart()) return assembleColumnPart(s, *part);
  const std::int32_t slot = context->threadIndex();
  Value& target = slotValue(s, slot, *context);
  for (SymbolList::Node* node = s.list.head; node; node = node->next) {
    Symbol* p = node->symbol;
    if (!p || p == &s) continue;
    const Value& source = slotValue(*p, slot, *context);
    if (!(source.linked ? copySpillIntoRange(s, *p) : copyPrecedentRange(s, *p))) return false;
    const CellLocation* at = target.location.get();
    const CellLocation* from = source.location.get();
    const bool spillsHere = p->definition && p->definition->dynamicArray && at && from &&
                            from->row >= at->row && from->row <= at->lastRow &&
                            from->column >= at->column && from->column <= at->lastColumn;
    if (spillsHere) {
      target.linked = std::make_unique<Value>(context);
      target.linked->assign(source);
      target.linked->location = std::make_unique<CellLocation>();
      target.linked->location->assign(*from);
    }
  }
  // Cells that all came out plain numbers are held packed.
  if (isArrayValue(target)) target.array->packIfPlainNumbers();
  slotFlag(s.changed, s.slotChanged(), slot) = 1;
  return context->threadErrorCount() == 0;
}

bool CEvaluator::assembleColumnPart(Symbol& s, ColumnPart& part) {
  const std::int32_t slot = context->threadIndex();
  // A worker thread's slot holds values of its own: the shared numbers are
  // left alone.
  const bool shared = slot < 0;
  const bool integersAreNumbers = context->workbookModelCells;
  ColumnCells& cells = *part.cells;
  bool taken = true;
  if (part.level > 0) {
    if (shared) taken = cells.assemble(part.level, part.first, integersAreNumbers);
  } else {
    const std::int32_t last = part.first + part.rows - 1;
    Value& target = slotValue(s, slot, *context);
    if (shared)
      for (const auto& [level, row] : cells.tiling(part.first, last))
        if (const Symbol* cell = level == 0 ? cells.formulaAt(row) : nullptr)
          taken = taken && cells.take(row, cell->value, integersAreNumbers);
    if (shared && cells.withoutNumber(part.first, last) == 0) {
      const std::shared_ptr<double[]>& numbers = cells.viewOf(part.first, last);
      if (!target.makeNumberView(numbers, numbers.get() + part.first, part.rows)) return false;
    } else {
      if (!target.makeNumberArray(part.rows, 1)) return false;
      ValueArray& array = *target.array;
      Value scratch(context);
      for (std::int32_t r = 0; r < part.rows; ++r)
        if (Symbol* cell = cells.formulaAt(part.first + r))
          assignElement(*context, array, r, 0,
                        cellElement(slotValue(*cell, slot, *context), scratch));
        else
          array.setNumberAt(r, 0, cells.number(part.first + r));
      array.packIfPlainNumbers();
    }
  }
  if (!taken) context->setErrorForSymbol(kErrorNotEnoughMemory, nullptr, &s);
  slotFlag(s.changed, s.slotChanged(), slot) = 1;
  return context->threadErrorCount() == 0;
}

bool CEvaluator::copyPrecedentRange(Symbol& s, Symbol& p) {
  const std::int32_t slot = context->threadIndex();
  if (!hasNewValue(p, slot)) return true;
  Value& target = slotValue(s, slot, *context);
  const Value& source = slotValue(p, slot, *context);
  const CellLocation* at = target.location.get();
  const CellLocation* from = source.location.get();
  if (isArrayValue(source) && source.array->tableCube) {
    const std::int32_t row = source.array->tableCube->rowOf(slot);
    Value scratch(context);
    if (row >= 0 && row < source.array->rows && source.array->columns > 0)
      target.assign(source.array->read(row, 0, scratch));
  } else if (at && from && at->intersects(*from)) {
    if (isOneCell(*from) && isArrayValue(target)) {
      const std::int32_t r = from->row - at->row;
      const std::int32_t c = from->column - at->column;
      Value scratch(context);
      if (r >= 0 && c >= 0 && r < target.array->rows && c < target.array->columns)
        assignElement(*context, *target.array, r, c, cellElement(source, scratch));
    } else if (isOneCell(*at)) {
      takeOneCellAt(context, target, source, *from, at->row, at->column);
    } else {
      copyRangeIntersection(target, source);
    }
  }
  slotFlag(s.changed, s.slotChanged(), slot) = 1;
  return context->threadErrorCount() == 0;
}

void CEvaluator::copyRangeIntersection(Value& target, const Value& source) {
  const CellLocation* at = target.location.get();
  const CellLocation* from = source.location.get();
  if (!at || !from || !isArrayValue(target)) return;
  const std::int32_t firstRow = std::max(at->row, from->row);
  const std::int32_t lastRow = std::min(at->lastRow, from->lastRow);
  const std::int32_t firstColumn = std::max<std::int32_t>(at->column, from->column);
  const std::int32_t lastColumn = std::min<std::int32_t>(at->lastColumn, from->lastColumn);
  Value scratch(context);
  for (std::int32_t row = firstRow; row <= lastRow; ++row)
    for (std::int32_t column = firstColumn; column <= lastColumn; ++column) {
      const std::int32_t r = row - at->row;
      const std::int32_t c = column - at->column;
      if (r < target.array->rows && c < target.array->columns)
        takeElementAt(*context, source, *from, row, column, *target.array, r, c, scratch);
    }
}

bool CEvaluator::copySpillIntoRange(Symbol& s, Symbol& p) {
  const std::int32_t slot = context->threadIndex();
  if (!hasNewValue(p, slot)) return true;
  const Value& source = slotValue(p, slot, *context);
  if (!source.linked) return false;
  const Value& spill = *source.linked;
  Value& target = slotValue(s, slot, *context);
  const CellLocation* at = target.location.get();
  const CellLocation* from = spill.location.get();
  if (at && from && at->intersects(*from)) {
    if (isOneCell(*at)) {
      takeOneCellAt(context, target, spill, *from, at->row, at->column);
    } else {
      copyRangeIntersection(target, spill);
    }
  }
  slotFlag(s.changed, s.slotChanged(), slot) = 1;
  return context->threadErrorCount() == 0;
}

}  // namespace kelvo
