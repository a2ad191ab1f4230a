// ISFORMULA, SHEET and SHEETS: what a reference names.
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/information/InformationFunctions.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

bool holdsFormula(const Symbol& s) { return (s.flags & symbolflag::hasFormula) != 0; }

bool isSingleCell(const CellLocation& l) { return l.row == l.lastRow && l.column == l.lastColumn; }

Value* booleanOf(FunctionCall& call, bool b) {
  call.scratch.setBoolean(b ? 1 : 0);
  return call.result();
}

// Visits the range's members: the symbols it lists or, for a range of a
// column's cells, which lists blocks of them, its formula cells.
template <class Visit>
void forEachMember(Symbol& range, Visit visit) {
  if (const ColumnPart* part = range.columnPart()) {
    for (std::int32_t row = 0; row < part->rows; ++row)
      if (Symbol* cell = part->cellAt(row)) visit(*cell);
    return;
  }
  for (SymbolList::Node* n = range.list.head; n; n = n->next)
    if (n->symbol) visit(*n->symbol);
}

// The range read from a plain formula: whether a member cell with a formula
// covers the range's top-left cell.
bool topLeftHoldsFormula(Symbol& range, const CellLocation& at) {
  bool holds = false;
  forEachMember(range, [&](Symbol& symbol) {
    const CellLocation* member = symbol.value.location.get();
    if (!member || !holdsFormula(symbol) || member->book != at.book || member->sheet != at.sheet ||
        member->flags != at.flags)
      return;
    holds = holds || (at.row >= member->row && at.row <= member->lastRow &&
                      at.column >= member->column && at.column <= member->lastColumn);
  });
  return holds;
}

// The range read from an array formula: an array of its shape, TRUE on the
// cells of member cells with a formula.
Value* formulaCellsArray(FunctionCall& call, Symbol& range, const CellLocation& at) {
  const std::int32_t rows = at.lastRow - at.row + 1;
  const std::int32_t columns = at.lastColumn - at.column + 1;
  if (!call.scratch.makeArray(rows, columns)) {
    call.recordError(kErrorNotEnoughMemory);
    return call.error(errorvalue::value);
  }
  ValueArray& a = *call.scratch.array;
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) a.at(i, j).setBoolean(0);
  forEachMember(range, [&](Symbol& symbol) {
    const CellLocation* member = symbol.value.location.get();
    CellLocation overlap;
    if (!member || !holdsFormula(symbol) || !member->intersect(at, overlap)) return;
    for (std::int32_t r = overlap.row; r <= overlap.lastRow; ++r)
      for (std::int32_t c = overlap.column; c <= overlap.lastColumn; ++c)
        a.at(r - at.row, c - at.column).setBoolean(1);
  });
  return call.result();
}

bool isValidReference(const CellLocation* l) { return l && l->isValid(); }

// The workbook model behind the context's workbook link; null when none is
// attached.
const CWorkbookModel* sheetModelOf(const Context* context) {
  return context && context->workbook ? context->workbook->primaryModel : nullptr;
}

// The position (from 1) of the first sheet named name in its book,
// searching the current book first, then every book of the model in its
// order; 0 when no book has one.
std::int32_t sheetNumberByName(const CWorkbookModel& model, const std::wstring& name) {
  std::int32_t index = 0;
  if (model.findSheet(0, name, index)) return index;
  for (const auto& book : model.books)
    if (model.findSheet(book->index, name, index)) return index;
  return 0;
}

}  // namespace

Value* fnISFORMULA(Value* /*result*/, Value* x) {
  FunctionCall call(*x);
  const CellLocation* at = x->location.get();
  if (!at) return call.error(errorvalue::value);
  Symbol* target = call.current ? call.current->list.byLocation(at, -1) : nullptr;
  if (!target) return booleanOf(call, false);
  if (isSingleCell(*at)) return booleanOf(call, holdsFormula(*target));
  const CodeBlock* formula = call.current->definition.get();
  if (formula && formula->dynamicArray) return formulaCellsArray(call, *target, *at);
  return booleanOf(call, topLeftHoldsFormula(*target, *at));
}

Value* fnSHEET(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const Value* v = count > 0 ? &args[0] : call.current ? &call.current->value : nullptr;
  if (v && v->location) {
    call.scratch.setInteger(v->location->sheet);
    return call.result();
  }
  if (count > 0 && args[0].kind == kind::text) {
    const CWorkbookModel* model = sheetModelOf(call.context);
    const std::int32_t sheet = model ? sheetNumberByName(*model, args[0].text) : 0;
    if (sheet < 1) return call.error(errorvalue::na);
    call.scratch.setInteger(sheet);
    return call.result();
  }
  return call.error(errorvalue::ref);
}

Value* fnSHEETS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count > 0) {
    if (!isValidReference(args[0].location.get())) return call.error(errorvalue::ref);
    call.scratch.setInteger(1);
    return call.result();
  }
  // The sheet count of the calling cell's workbook.
  const CellLocation* at = call.current ? call.current->value.location.get() : nullptr;
  const CWorkbookModel* model = sheetModelOf(call.context);
  if (!isValidReference(at) || !model || !model->findBook(at->book))
    return call.error(errorvalue::ref);
  call.scratch.setInteger(model->sheetCount(at->book));
  return call.result();
}

}  // namespace kelvo
