#pragma once
// Compile-time rewriting of formula code. While a compiler compiles a call
// of certain built-in functions it hands the code of an argument to the
// rewriter, which changes that code, or the symbols behind it, before the
// call itself is emitted:
//  - the first argument of a reduction ("qorreduce") moves into an argument
//    cell of its own, a hidden symbol with its own code, so that the
//    function can evaluate that argument again and again;
//  - the cell named by the first argument of "anchorarray" gets a volatile
//    formula; the cell or range named by the first argument of a cube
//    function is pushed by reference, that of a box function is marked as a
//    box argument;
//  - a what-if data table ("table") gets its record: input cells, corner
//    formula cell, header row and header column;
//  - the range operator between two located references becomes one push
//    of the combined range;
//  - VLOOKUP and HLOOKUP over a named table become their compiled forms,
//    which search the table's key column (row) as a range of its own.
//
// Code positions are byte offsets into the formula's segment. The code of
// an argument runs from its start to the start of the next argument, the
// last argument's to the segment's cursor (the end of the code written so
// far). Code is changed only through the segment's bounds-testing
// operations, which carry jumps over to the new positions of their targets
// or refuse the change with an error: a jump never ends up pointing
// elsewhere. A rewrite whose code is not of the form it needs changes
// nothing and reports false (or no symbol).

#include "kelvomod/formula/BuiltinCode.h"
#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kelvo {

class CodeSegment;
class Context;
class CWorkbookLink;
class Symbol;
class SymbolTable;
class Value;
struct CellLocation;

class CFormulaRewriter {
 public:
  // A rewriter of the context's formulas; it keeps the context's symbol
  // table, which must exist by then for the rewrites that make symbols.
  explicit CFormulaRewriter(Context& context);
  ~CFormulaRewriter();  // deletes the listed ranges
  CFormulaRewriter(const CFormulaRewriter&) = delete;
  CFormulaRewriter& operator=(const CFormulaRewriter&) = delete;

  // Deletes the listed ranges and brings the rewriter back to the state of
  // a new one of its context.
  void reset();

  // Moves the argument that starts at argumentStart into a new argument
  // cell "s0!arg<n>" (alias "s0_arg<n>", n counting the cells this rewriter
  // made) and puts a push of that cell in its place. The cell's code is the
  // argument's instructions, jumps carried over, followed by the end; the
  // precedents the argument reads move from the formula to the cell, except
  // one that the formula counted more than once (it may still read it
  // elsewhere); the cell becomes a precedent of the formula. When a symbol
  // of the cell's name exists already it is returned and nothing changes.
  // None, with the formula's code unchanged, when the formula has no code,
  // the argument cannot be moved (an error of the segment is recorded) or
  // the symbol cannot be made (error 2).
  Symbol* makeArgumentCell(Symbol* formula, std::int32_t argumentStart);
  // The symbol the argument pushes when it compiled to a single instruction
  // whose operand names a precedent of the formula that has a cell location;
  // otherwise none.
  Symbol* argumentSymbol(Symbol* formula, std::int32_t argumentStart);
  // Marks the formula of the argument's symbol volatile when the symbol has
  // a formula of its own (flag 8). Returns that symbol, or none.
  Symbol* markVolatileArgument(Symbol* formula, std::int32_t argumentStart);
  // Sets flag 0x20 (push by reference) on the argument's symbol. Returns
  // that symbol, or none.
  Symbol* markByReferenceArgument(Symbol* formula, std::int32_t argumentStart);
  // Sets flag 0x800 (box argument) on the argument's symbol. Returns that
  // symbol, or none.
  Symbol* markBoxArgument(Symbol* formula, std::int32_t argumentStart);

  // The names the compilers call these operations by.
  Symbol* extractReductionArgument(Symbol* statement, std::int32_t argumentStart) {
    return makeArgumentCell(statement, argumentStart);
  }
  Symbol* markAnchorArgument(Symbol* statement, std::int32_t argumentStart) {
    return markVolatileArgument(statement, argumentStart);
  }
  Symbol* markCubeArgument(Symbol* statement, std::int32_t argumentStart) {
    return markByReferenceArgument(statement, argumentStart);
  }

  // Whether the code of the current formula from `from` to `to` is a single
  // push (of a literal, name, number, text or array constant). symbol
  // receives the precedent of the current formula that it pushes, or none.
  // True when it is such a push and that precedent is none or holds no
  // array. The segment's cursor does not move.
  bool loneScalarArgument(std::int32_t from, std::int32_t to, Symbol*& symbol);

  // Accepts a TABLE call of the formula (whose cells hold the table) with
  // one or two arguments, each a single scalar push, and builds its
  // data-table record: the pushed input cells (row input, column input),
  // which become volatile; with both inputs the corner cell above and left
  // of the range; the header row (the cells above the range) and the
  // header column (the cells left of it). Cells that have no formula yet
  // are read from the host, and one that then has a formula is marked
  // volatile; each becomes a precedent of the formula. False when the call
  // is refused: another argument count, an argument that is no single
  // scalar push, a formula without a cell range, a cell the workbook does
  // not give, or a context without a workbook link. A record made before
  // the refusal stays with the formula. The code is not changed.
  bool compileDataTable(Symbol* formula, std::int32_t argumentCount,
                        std::span<const std::int32_t> argumentStarts);

  // The two operands of a ':' of the statement: when both are single pushes
  // of names that are precedents with cell locations on one sheet, replaces
  // them by one push of the symbol of their bounding range (which the
  // workbook link gives, and which becomes a precedent) and returns true.
  bool mergeRangeOperands(Symbol* statement, std::int32_t leftStart, std::int32_t rightStart);
  // True when the value's location is a single cell that lies in one of
  // the listed ranges.
  bool isInListedRange(const Value& value);

  // No call is taken over: the only compiled forms of calls are the
  // lookups of rewriteLookup, so every call compiles as written.
  bool rewriteCall(BuiltinCode, std::int32_t, Symbol*, std::span<const std::int32_t>) const {
    return false;
  }
  // A VLOOKUP (816) or HLOOKUP (806) call of the statement with three or
  // four arguments, whose table is a single push of a named array with a
  // location of more than one row and more than one column, and whose index
  // (and fourth argument) is a single push of a constant precedent, neither
  // an array nor a formula, becomes a call of its compiled form "vlookup2"
  // (851) or "hlookup2" (850) with five arguments: the lookup value, the
  // range of the table's first column (first row), the table, the index and
  // the fourth argument or TRUE. The call instruction is emitted too, and
  // the key range becomes a precedent. False, with the code unchanged, for
  // every other call, SUMIF included.
  bool rewriteLookup(BuiltinCode id, std::int32_t argumentCount, Symbol* statement,
                     std::span<const std::int32_t> argumentStarts);

  // Whether the compilers hand calls and range operators to the rewriter.
  bool active = false;
  // Ranges whose cells the compilers mark volatile when they first resolve
  // them; the rewriter owns the entries.
  RangeList<CellLocation> ranges;

 private:
  struct LoneInstruction {
    std::uint8_t opcode = 0;
    Symbol* precedent = nullptr;  // of the current formula, by the operand's id
  };

  // Makes the formula and its code current; false when it has no code.
  bool workOn(Symbol* formula);
  // The single push instruction of the current code from `from` to `to`;
  // none when the range lies outside the code written so far or holds
  // anything else.
  std::optional<LoneInstruction> lonePush(std::int32_t from, std::int32_t to);
  // A name pushed alone from `from` to `to` that is a precedent with a
  // location; none otherwise.
  Symbol* locatedName(std::int32_t from, std::int32_t to);
  // Puts a push of the symbol in place of the current code from `at`
  // through `after` (nothing is replaced when after is at - 1) and moves
  // the code written after it along; the cursor ends behind the push.
  // False, with the code unchanged, when the segment refuses.
  bool pushInPlaceOf(std::int32_t at, std::int32_t after, std::int32_t symbolId);
  // Moves the precedents of the formula that the cell's code reads to the
  // cell.
  void movePrecedents(Symbol& formula, Symbol& cell);
  // The symbol of a cell of a data table's sheet, read from the host when
  // it has no formula yet, and made a precedent of the current formula.
  Symbol* dataTableCell(CWorkbookLink& link, const CellLocation& table, std::int32_t row,
                        std::int32_t column);
  // The symbol of a range of cells, from the workbook link.
  Symbol* rangeSymbol(const CellLocation& range);
  // Whether the code from `from` to `to` pushes a constant precedent that
  // holds no array and has no formula.
  bool isConstantArgument(std::int32_t from, std::int32_t to);
  // The call symbol of a built-in called with argumentCount arguments.
  Symbol* callSymbol(const std::wstring& name, BuiltinCode code, std::int32_t argumentCount);
  // The symbol of the literal TRUE.
  Symbol* trueLiteral();

  Context* context_;      // not owned
  SymbolTable* symbols_;  // the context's, not owned
  Symbol* currentSymbol_ = nullptr;
  CodeSegment* currentSegment_ = nullptr;
  std::int32_t argumentCells_ = 0;  // argument cells made; only a reset clears the count
};

}  // namespace kelvo
