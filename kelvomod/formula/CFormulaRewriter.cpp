/*
 * Changes a formula's compiled code, or the symbols behind it, while the compiler is still writing
 * that code. The rewrites and the argument marks begin with workOn, which makes one formula and
 * its segment current; lonePush and the helpers built on it then read the current pair, so they
 * have no meaning before workOn has succeeded. A rewrite first decodes and tests the argument,
 * then obtains the symbols it needs, and only then goes through pushInPlaceOf to change the code.
 * That order is what lets a refused rewrite leave the code as it was. Symbols of cell ranges come
 * from the workbook link, the others from the symbol table.
 */
#include "kelvomod/formula/CFormulaRewriter.h"

#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/formula/FormulaLiteral.h"
#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DataTableRecord.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"

#include <cstddef>
#include <memory>

namespace kelvo {
namespace {

// The instructions that push one value: a literal, a name, a number, a text
// or an array constant.
bool isPush(std::uint8_t op) { return op >= OpLiteral && op <= OpArray; }

// The compiled form of a lookup and the line of the table it searches.
struct CompiledLookup {
  BuiltinCode code;
  const wchar_t* name;
  bool searchesFirstRow;  // else the first column
};

constexpr BuiltinCode kHlookup = 806;
constexpr BuiltinCode kVlookup = 816;
// The last member picks the key line: the top row of the table for the horizontal form, its left
// column for the vertical one. rewriteLookup cuts the table's location down accordingly.
constexpr CompiledLookup kCompiledHlookup{850, L"hlookup2", true};
constexpr CompiledLookup kCompiledVlookup{851, L"vlookup2", false};
// The compiled lookups take the lookup value, the key line, the table, the
// index and the approximate-match switch.
constexpr std::int32_t kCompiledLookupArguments = 5;

// A null result for any other built-in makes rewriteLookup return false before it looks at the
// code.
const CompiledLookup* compiledLookupOf(BuiltinCode id) {
  if (id == kHlookup) return &kCompiledHlookup;
  if (id == kVlookup) return &kCompiledVlookup;
  return nullptr;
}

}  // namespace

// The symbol table pointer is read once. If the context gets its table later, symbols_ stays null:
// makeArgumentCell then ends in the memory error and callSymbol gives none, while rangeSymbol
// still works because it asks the workbook link.
CFormulaRewriter::CFormulaRewriter(Context& context)
    : context_(&context), symbols_(context.symbolTable.get()) {}

CFormulaRewriter::~CFormulaRewriter() { deleteAllEntries(ranges); }

// The count of argument cells starts again, so the next cell is named s0!arg1 once more. If a
// symbol of that name is still in the table, makeArgumentCell returns it and moves nothing.
void CFormulaRewriter::reset() {
  deleteAllEntries(ranges);
  active = false;
  currentSymbol_ = nullptr;
  currentSegment_ = nullptr;
  argumentCells_ = 0;
}

// On false the previously current formula stays current, so a caller must stop there and not go on
// to the helpers.
bool CFormulaRewriter::workOn(Symbol* formula) {
  if (!formula || !formula->definition || !formula->definition->code) return false;
  currentSymbol_ = formula;
  currentSegment_ = formula->definition->code.get();
  return true;
}

// Decodes one instruction at the start of the range and compares where it ends with the end of the
// range. For a range from 10 to 20, a first instruction that ends at 15 means that more code
// follows, and the range is refused.
std::optional<CFormulaRewriter::LoneInstruction> CFormulaRewriter::lonePush(std::int32_t from,
                                                                           std::int32_t to) {
  if (!currentSegment_ || from < 0 || from >= to || to > currentSegment_->cursor())
    return std::nullopt;
  std::int32_t position = from;
  std::int32_t operand = 0;
  const std::uint8_t op = currentSegment_->decode(operand, nullptr, &position);
  if (position != to || !isPush(op)) return std::nullopt;
  // The precedent may be null although the push is valid, when the operand is not the id of a
  // precedent of the formula. Callers differ here: loneScalarArgument accepts such a push,
  // isConstantArgument and locatedName refuse it.
  return LoneInstruction{op, currentSymbol_->list.byId(operand, -1)};
}

Symbol* CFormulaRewriter::locatedName(std::int32_t from, std::int32_t to) {
  const std::optional<LoneInstruction> push = lonePush(from, to);
  if (!push || push->opcode != OpName || !push->precedent) return nullptr;
  const CellLocation* location = push->precedent->value.location.get();
  return location && location->isValid() ? push->precedent : nullptr;
}

bool CFormulaRewriter::pushInPlaceOf(std::int32_t at, std::int32_t after, std::int32_t symbolId) {
  // The segment moves the code that follows through its end instruction:
  // the code written so far is closed with one, which the compiler then
  // overwrites as it goes on.
  CodeSegment& code = *currentSegment_;
  // The cursor is remembered because emitting the end instruction advances it. Setting it back
  // keeps that instruction out of the code that counts as written.
  const std::int32_t end = code.cursor();
  if (!code.emitByte(OpEnd)) return false;
  code.setCursor(end);
  return code.insertPush(at, after, symbolId);
}

// --- Argument cells and marked arguments ----------------------------------

Symbol* CFormulaRewriter::makeArgumentCell(Symbol* formula, std::int32_t argumentStart) {
  if (!workOn(formula)) return nullptr;
  CodeSegment& code = *currentSegment_;
  const std::int32_t end = code.cursor();
  // The number of instructions, not of bytes, determines the segment made for the cell.
  const std::int32_t instructions = code.countInstructions(argumentStart, end);

  const std::wstring number = std::to_wstring(++argumentCells_);
  const std::wstring name = L"s0!arg" + number;
  if (Symbol* existing = symbols_ ? symbols_->find(name) : nullptr) return existing;

  // The cell's code is made first, so that an argument whose jumps cannot
  // go along leaves the symbol table as it was.
  std::unique_ptr<CodeSegment> cellCode = CodeSegment::forInstructions(*context_, instructions);
  if (!cellCode->appendInstructions(code, argumentStart, end) || !cellCode->emitByte(OpEnd))
    return nullptr;
  Symbol* cell = symbols_ ? symbols_->findOrInsert(name, L"s0_arg" + number) : nullptr;
  if (!cell) {
    context_->setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // The second position is inclusive, hence end - 1: an argument from 20 with the cursor at 60
  // gives up bytes 20 through 59. The cell receives its code only after this succeeded, so a
  // refusal cannot leave the argument in both places.
  if (!pushInPlaceOf(argumentStart, end - 1, cell->id)) return nullptr;
  if (!cell->definition) cell->definition = std::make_unique<CodeBlock>();
  cell->definition->code = std::move(cellCode);
  // This must follow the assignment of the code, since movePrecedents finds the argument's names
  // by decoding the cell's own segment.
  movePrecedents(*formula, *cell);
  formula->list.append(cell, true);
  return cell;
}

// The loop stops only at the end instruction, which makeArgumentCell emitted behind the copied
// argument.
void CFormulaRewriter::movePrecedents(Symbol& formula, Symbol& cell) {
  CodeSegment& code = *cell.definition->code;
  std::int32_t position = 0;
  std::int32_t operand = 0;
  for (std::uint8_t op = code.decode(operand, nullptr, &position); op != OpEnd;
       op = code.decode(operand, nullptr, &position)) {
    // A name that the argument reads twice but the formula counted once moves at its first push;
    // at the second the formula no longer lists it and the operand is skipped.
    Symbol* precedent = formula.list.byId(operand, -1);
    if (!precedent) continue;
    // Removing first keeps a precedent that the formula counted more than
    // once: the formula may read it outside the argument too.
    formula.list.remove(precedent);
    cell.list.append(precedent, true);
  }
}

// The argument is taken to reach up to the cursor, so this has to run after the argument is
// compiled and before anything else is emitted. Unlike locatedName it accepts any push opcode and
// does not test whether the location is valid.
Symbol* CFormulaRewriter::argumentSymbol(Symbol* formula, std::int32_t argumentStart) {
  if (!workOn(formula)) return nullptr;
  const std::optional<LoneInstruction> push = lonePush(argumentStart, currentSegment_->cursor());
  if (!push || !push->precedent || !push->precedent->value.location) return nullptr;
  return push->precedent;
}

Symbol* CFormulaRewriter::markVolatileArgument(Symbol* formula, std::int32_t argumentStart) {
  Symbol* symbol = argumentSymbol(formula, argumentStart);
  // The symbol is returned whether or not it was marked, so a result does not tell that a formula
  // became volatile.
  if (symbol && (symbol->flags & symbolflag::hasFormula)) symbol->markVolatile(1);
  return symbol;
}

Symbol* CFormulaRewriter::markByReferenceArgument(Symbol* formula, std::int32_t argumentStart) {
  Symbol* symbol = argumentSymbol(formula, argumentStart);
  // The flag is set on the symbol and not in the code, so it is not limited to this one argument.
  if (symbol) symbol->flags |= symbolflag::byReference;
  return symbol;
}

Symbol* CFormulaRewriter::markBoxArgument(Symbol* formula, std::int32_t argumentStart) {
  Symbol* symbol = argumentSymbol(formula, argumentStart);
  if (symbol) symbol->flags |= symbolflag::boxArgument;
  return symbol;
}

// --- Data tables -----------------------------------------------------------

bool CFormulaRewriter::loneScalarArgument(std::int32_t from, std::int32_t to, Symbol*& symbol) {
  // The result and the symbol have to be read together: false without a symbol means that the code
  // is no single push or pushes no precedent, false with one that it holds an array, and true
  // without one that the push has no precedent.
  symbol = nullptr;
  const std::optional<LoneInstruction> push = lonePush(from, to);
  if (!push) return false;
  symbol = push->precedent;
  return !symbol || symbol->value.kind != kind::array;
}

bool CFormulaRewriter::compileDataTable(Symbol* formula, std::int32_t argumentCount,
                                        std::span<const std::int32_t> argumentStarts) {
  // The size of the span is tested here because the loop below indexes it by argument number.
  if (argumentCount < 1 || argumentCount > 2 || argumentStarts.size() < std::size_t(argumentCount))
    return false;
  // The table's cells are the workbook's: without a link there is no table.
  CWorkbookLink* link = context_->workbook.get();
  if (!link || !workOn(formula)) return false;
  const std::int32_t end = currentSegment_->cursor();

  std::unique_ptr<DataTableRecord>& record = formula->definition->extras().dataTable;
  // An earlier record of the same formula is released before the new one replaces it, so compiling
  // the formula again starts from an empty record.
  if (record) record->release();
  record = std::make_unique<DataTableRecord>();
  // This has to come before the loops below, which read the formula's location and fill the header
  // vectors by index.
  if (!record->init(*formula)) return false;
  DataTableRecord& table = *record;

  // Each argument names an input cell (or is a constant); an input becomes
  // volatile, as the table substitutes values into it.
  Symbol** inputs[] = {&table.rowInput, &table.columnInput};
  for (std::int32_t i = 0; i < argumentCount; ++i) {
    // An argument ends where the next one starts, and the last one ends at the cursor. With a
    // single argument only the row input is filled, so the corner cell is not looked up.
    const std::int32_t to = i + 1 < argumentCount ? argumentStarts[i + 1] : end;
    if (!loneScalarArgument(argumentStarts[i], to, *inputs[i])) return false;
    if (*inputs[i]) (*inputs[i])->flags |= symbolflag::changedInPass;
  }

  const CellLocation& range = *formula->value.location;
  // For a table over B2:D5 the corner is A1, the header row B1:D1 at indexes 0 to 2, and the
  // header column A2:A5 at indexes 0 to 3.
  if (table.rowInput && table.columnInput) {
    table.corner = dataTableCell(*link, range, range.row - 1, range.column - 1);
    if (!table.corner) return false;
  }
  for (std::int32_t c = range.column; c <= range.lastColumn; ++c) {
    Symbol* cell = dataTableCell(*link, range, range.row - 1, c);
    if (!cell) return false;
    table.headerRow[static_cast<std::size_t>(c - range.column)] = cell;
  }
  for (std::int32_t r = range.row; r <= range.lastRow; ++r) {
    Symbol* cell = dataTableCell(*link, range, r, range.column - 1);
    if (!cell) return false;
    table.headerColumn[static_cast<std::size_t>(r - range.row)] = cell;
  }
  return true;
}

Symbol* CFormulaRewriter::dataTableCell(CWorkbookLink& link, const CellLocation& table,
                                        std::int32_t row, std::int32_t column) {
  CellLocation cell;
  // Copying the table's location carries its book and sheet over; only the row and column bounds
  // are then narrowed to one cell.
  cell.assign(table);
  cell.row = cell.lastRow = row;
  cell.column = cell.lastColumn = static_cast<std::int16_t>(column);
  std::wstring name;
  if (!formatA1Reference(cell, name, false, true)) return nullptr;
  Symbol* symbol = link.cellSymbol(cell.book, cell.sheet, name);
  if (!symbol) return nullptr;
  if (!symbol->definition) {
    link.refreshSymbol(*symbol);
    if (symbol->definition) symbol->markVolatile(1);
  }
  // The cell joins the current formula's precedents, so workOn must have made the table's formula
  // current before this is called.
  currentSymbol_->list.append(symbol, true);
  return symbol;
}

// --- Range operands ----------------------------------------------------------

bool CFormulaRewriter::mergeRangeOperands(Symbol* statement, std::int32_t leftStart,
                                          std::int32_t rightStart) {
  if (!workOn(statement)) return false;
  const std::int32_t end = currentSegment_->cursor();
  // The left operand must end exactly where the right one starts, so an operand that is itself an
  // expression is refused.
  Symbol* left = locatedName(leftStart, rightStart);
  Symbol* right = locatedName(rightStart, end);
  if (!left || !right) return false;
  CellLocation range;
  range.assign(*left->value.location);
  // Operands B2 and D5 give B2:D5. Their own symbols are not removed from the statement's
  // precedents when the range is added.
  if (!range.extend(*right->value.location)) return false;
  Symbol* merged = rangeSymbol(range);
  if (!merged || !pushInPlaceOf(leftStart, end - 1, merged->id)) return false;
  statement->list.append(merged, true);
  return true;
}

Symbol* CFormulaRewriter::rangeSymbol(const CellLocation& range) {
  CWorkbookLink* link = context_->workbook.get();
  std::wstring text;
  if (!link || !formatA1Reference(range, text, false, true)) return nullptr;
  bool found = false;
  return link->resolveReference(range.book, range.sheet, text, found, nullptr);
}

bool CFormulaRewriter::isInListedRange(const Value& value) {
  const CellLocation* cell = value.location.get();
  // Only a single cell is tested, so intersecting a listed range means lying inside it. A value of
  // several cells answers false even when it overlaps one.
  if (!cell || cell->lastRow != cell->row || cell->lastColumn != cell->column) return false;
  for (const CellLocation* range = ranges.first(); range; range = ranges.next())
    if (range->intersects(*cell)) return true;
  return false;
}

// --- Compiled lookups --------------------------------------------------------

bool CFormulaRewriter::isConstantArgument(std::int32_t from, std::int32_t to) {
  const std::optional<LoneInstruction> push = lonePush(from, to);
  if (!push || !push->precedent) return false;
  const Symbol& constant = *push->precedent;
  return constant.value.kind != kind::array && !(constant.flags & symbolflag::hasFormula) &&
         !constant.definesFormula();
}

bool CFormulaRewriter::rewriteLookup(BuiltinCode id, std::int32_t argumentCount, Symbol* statement,
                                     std::span<const std::int32_t> argumentStarts) {
  const CompiledLookup* form = compiledLookupOf(id);
  if (!form || argumentCount < 3 || argumentCount > 4 ||
      argumentStarts.size() < std::size_t(argumentCount) || !workOn(statement))
    return false;
  const std::int32_t end = currentSegment_->cursor();
  // The same rule as in compileDataTable: up to the next argument's start, or to the cursor for
  // the last.
  const auto argumentEnd = [&](std::int32_t i) {
    return i + 1 < argumentCount ? argumentStarts[i + 1] : end;
  };

  Symbol* table = locatedName(argumentStarts[1], argumentEnd(1));
  if (!table || table->value.kind != kind::array) return false;
  const CellLocation& cells = *table->value.location;
  if (cells.lastRow == cells.row || cells.lastColumn == cells.column) return false;
  for (std::int32_t i = 2; i < argumentCount; ++i)
    if (!isConstantArgument(argumentStarts[i], argumentEnd(i))) return false;

  // The key line goes in before the table, TRUE after a three-argument
  // call's index, and the call last; a call that would not fit is compiled
  // as written.
  const std::int32_t added = kLongInstructionLength * (argumentCount == 3 ? 3 : 2);
  // Room is tested up front for the instructions still to come: key line and call, plus TRUE when
  // only three arguments were given. The emits after the insertion do not test their results and
  // rely on this. The sum is formed in 64 bits so that it cannot overflow.
  if (std::int64_t{end} + added >= currentSegment_->capacity()) return false;
  CellLocation keyLine;
  // For a table over B2:D9 the key line becomes B2:B9 in a vertical lookup and B2:D2 in a
  // horizontal one.
  keyLine.assign(cells);
  if (form->searchesFirstRow)
    keyLine.lastRow = keyLine.row;
  else
    keyLine.lastColumn = keyLine.column;
  Symbol* key = rangeSymbol(keyLine);
  if (!key) return false;
  Symbol* approximate = nullptr;
  if (argumentCount == 3 && !(approximate = trueLiteral())) return false;
  Symbol* call = callSymbol(form->name, form->code, kCompiledLookupArguments);
  if (!call) return false;

  // Ending one position before the start makes this a pure insertion: the table's push stays and
  // moves behind the key line.
  if (!pushInPlaceOf(argumentStarts[1], argumentStarts[1] - 1, key->id)) return false;
  CodeSegment& code = *currentSegment_;
  // pushInPlaceOf leaves the cursor behind the inserted push, in the middle of the call's code. It
  // has to move past the shifted table and index before TRUE and the call are appended, or they
  // would overwrite them.
  code.setCursor(end + kLongInstructionLength);
  if (approximate) {
    code.emitByte(OpLiteral);
    code.emitInt(approximate->id);
  }
  code.emitByte(OpCall);
  code.emitInt(call->id);
  statement->list.append(key, true);
  return true;
}

Symbol* CFormulaRewriter::callSymbol(const std::wstring& name, BuiltinCode code,
                                     std::int32_t argumentCount) {
  // The descriptor number combines function and argument count and serves as the symbol's value,
  // by which a later call recognizes a symbol it can share.
  const std::optional<double> number = encodeCallDescriptor(code, argumentCount);
  if (!symbols_ || !number) return nullptr;
  // A call is named after its function; when that name stands for
  // something else, after the function and its argument count.
  for (const std::wstring& candidate : {name, name + std::to_wstring(argumentCount)}) {
    // For vlookup2 with five arguments the second candidate is vlookup25. If both names stand for
    // something else there is no call symbol, and the lookup compiles as written.
    Symbol* symbol = symbols_->find(candidate);
    if (!symbol) {
      symbol = symbols_->findOrInsert(candidate, name);
      if (!symbol) return nullptr;
      symbol->kind = symbolkind::function;
      symbol->value.setNumber(*number);
      return symbol;
    }
    if (symbol->kind == symbolkind::function && symbol->value.kind == kind::number &&
        symbol->value.number == *number)
      return symbol;
  }
  return nullptr;
}

Symbol* CFormulaRewriter::trueLiteral() {
  Symbol* symbol = symbols_ ? symbols_->findOrInsert(L"true") : nullptr;
  if (!symbol) return nullptr;
  if (symbol->value.kind == kind::empty) literalValue(L"true", symbol->value);
  // A symbol named true that already holds another value is not changed; the answer is none, and a
  // three-argument lookup is then left alone.
  return symbol->value.kind == kind::boolean && symbol->value.number == 1 ? symbol : nullptr;
}

}  // namespace kelvo
