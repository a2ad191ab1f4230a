/*
 * Hand-written stack code is put into small formulas, CFormulaRewriter is run over it, and the
 * resulting code, cursor, precedent list and flags are compared. The rewriter works on a formula
 * still being compiled: its code has no end yet, and arguments are given by their byte offsets, 0,
 * 5, 10 and so on, since a push takes five bytes. The base fixture owns the context, symbol table
 * and rewriter; two derived fixtures attach a fake workbook that answers for cells and references.
 * Where a rewrite must be refused, a CodeState taken before the call is compared with one taken
 * after it.
 */
#include "kelvomod/formula/CFormulaRewriter.h"

#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DataTableRecord.h"
#include "kelvomod/runtime/Opcode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "support/CellRange.h"
#include "support/CodeListing.h"
#include "support/FakeWorkbook.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::attachFakeWorkbook;
using kelvo::test::bytes;
using kelvo::test::Code;
using kelvo::test::emit;
using kelvo::test::FakeWorkbookModel;
using kelvo::test::Ins;
using kelvo::test::RangeSpec;
using kelvo::test::read;
using kelvo::test::setRange;

namespace {

// Each test gets its own context and rewriter, so argument cells are numbered from 1 again and no
// error carries over. Within a test the helpers share one symbol table, so asking twice for a name
// gives the same symbol.
class CFormulaRewriterTest : public ::testing::Test {
 protected:
  CFormulaRewriterTest() {
    ctx.symbolTable = std::make_unique<SymbolTable>(&ctx);
    rewriter = std::make_unique<CFormulaRewriter>(ctx);
  }

  // Inserts the name on first use and finds it afterwards. The loops below rely on this when they
  // build f again for each case.
  Symbol& symbol(const std::wstring& name) { return *ctx.symbolTable->findOrInsert(name); }

  // A formula with an empty segment of 5 x textLength + 5 bytes, holding
  // the given code with the cursor behind it.
  Symbol& formula(const std::wstring& name, Code code,
                  std::int32_t textLength = 20) {
    // A repeated name gets a new definition and an empty segment, but its precedent list is left
    // as it was. Callers that reuse a formula must therefore clear f.list themselves.
    Symbol& f = symbol(name);
    f.definition = std::make_unique<CodeBlock>();
    f.definition->code = std::make_unique<CodeSegment>(ctx, textLength);
    emit(*f.definition->code, code);
    return f;
  }

  // A cell or range of the workbook; a range holds an array.
  Symbol& cell(const std::wstring& name, RangeSpec at) {
    Symbol& s = symbol(name);
    s.value.location = std::make_unique<CellLocation>();
    setRange(*s.value.location, at);
    // The fields of a RangeSpec run sheet, row, column, last row, last column. {1, 1, 1, 10, 3}
    // spans 10 - 1 + 1 = 10 rows and 3 - 1 + 1 = 3 columns and gets a 10 x 3 array, while a single
    // cell gets the number 1.
    if (at.lastRow != at.row || at.lastColumn != at.column)
      s.value.makeArray(at.lastRow - at.row + 1, at.lastColumn - at.column + 1);
    else
      s.value.setNumber(1);
    return s;
  }

  Symbol& number(const std::wstring& name, double x) {
    Symbol& s = symbol(name);
    s.value.setNumber(x);
    return s;
  }

  // The symbol must have a definition with code, as formula() gives it and as makeArgumentCell()
  // gives a new argument cell.
  static CodeSegment& code(Symbol& s) { return *s.definition->code; }

  // Keeps the order of the list, so comparisons with it check where an entry was added as well as
  // that it is there.
  static std::vector<Symbol*> precedents(const Symbol& s) {
    std::vector<Symbol*> out;
    for (const SymbolList::Node* n = s.list.head; n; n = n->next) out.push_back(n->symbol);
    return out;
  }

  // The code written so far, closed with an end as the compiler closes it.
  static Code finished(Symbol& s) {
    // The end byte is written at the cursor and the cursor is then put back. The formula stays
    // open, and a CodeState taken afterwards does not see the extra byte, because it copies only
    // what lies before the cursor.
    CodeSegment& segment = code(s);
    const std::int32_t end = segment.cursor();
    segment.emitByte(OpEnd);
    segment.setCursor(end);
    return read(segment);
  }

  // Declared before the rewriter, and so destroyed after it, because the rewriter is built on this
  // context.
  Context ctx;
  std::unique_ptr<CFormulaRewriter> rewriter;
};

// The state of a formula's code that a refused rewrite must leave as it was.
struct CodeState {
  // Copies the bytes before the cursor instead of pointing at the segment, so the snapshot keeps
  // its contents when the segment is changed later. Bytes behind the cursor are not part of the
  // comparison.
  explicit CodeState(const CodeSegment& segment)
      : written(segment.begin(), segment.begin() + segment.cursor()), cursor(segment.cursor()) {}
  bool operator==(const CodeState&) const = default;

  std::vector<std::uint8_t> written;
  std::int32_t cursor;
};

}  // namespace

// --- Argument cells ------------------------------------------------------------

TEST_F(CFormulaRewriterTest, AReductionArgumentMovesIntoANumberedArgumentCell) {
  // The three cells differ so that the lists at the end show which precedent went where: c1 is
  // read before offset 5 and must stay, a1 and b1 are read behind it and must move.
  Symbol& a1 = cell(L"a1", {1, 1, 1, 1, 1});
  Symbol& b1 = cell(L"b1", {1, 1, 2, 1, 2});
  Symbol& c1 = cell(L"c1", {1, 1, 3, 1, 3});
  // =c1 + qorreduce(a1 * b1 ...: the argument starts at 5.
  Symbol& f = formula(L"f", {{OpName, c1.id}, {OpName, a1.id}, {OpName, b1.id}, {OpMultiply}});
  for (Symbol* s : {&c1, &a1, &b1}) f.list.append(s, true);

  Symbol* arg = rewriter->extractReductionArgument(&f, 5);
  ASSERT_NE(arg, nullptr);
  EXPECT_EQ(arg->name, L"s0!arg1");
  EXPECT_EQ(arg->alias(), L"s0_arg1");
  // The push of c1 takes 0 to 5 and the push of the argument cell 5 to 10; everything that stood
  // behind offset 5 has left the formula.
  EXPECT_EQ(code(f).cursor(), 10);
  EXPECT_EQ(finished(f), (Code{{OpName, c1.id}, {OpName, arg->id}, {OpEnd}}));
  // Read without finished(): the argument cell's code is complete and already carries its end,
  // while f is still open.
  EXPECT_EQ(read(code(*arg)), (Code{{OpName, a1.id}, {OpName, b1.id}, {OpMultiply}, {OpEnd}}));
  // The cells the argument reads now belong to the argument cell.
  EXPECT_EQ(precedents(f), (std::vector<Symbol*>{&c1, arg}));
  EXPECT_EQ(precedents(*arg), (std::vector<Symbol*>{&a1, &b1}));

  // The next argument cell of the rewriter is the second, in any formula.
  Symbol& g = formula(L"g", {{OpName, a1.id}});
  // extractReductionArgument() and makeArgumentCell() draw on the same counter, so this call gets
  // number 2 although it is the first one made directly. The start 0 moves the whole code of g,
  // leaving a single push.
  Symbol* second = rewriter->makeArgumentCell(&g, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->name, L"s0!arg2");
  EXPECT_EQ(second->alias(), L"s0_arg2");
  EXPECT_EQ(finished(g), (Code{{OpName, second->id}, {OpEnd}}));
  EXPECT_EQ(ctx.errorCount, 0);
}

// Only the push of a1 at 5 moves; the one at 0 still needs a1 as a precedent of f. So a1 has to
// end up in both lists, while b1, read only by the argument, leaves f.
TEST_F(CFormulaRewriterTest, APrecedentTheFormulaReadsTwiceStaysWithTheFormula) {
  Symbol& a1 = cell(L"a1", {1, 1, 1, 1, 1});
  Symbol& b1 = cell(L"b1", {1, 1, 2, 1, 2});
  // =a1 + qorreduce(a1 * b1 ...: a1 is read inside and outside the argument.
  Symbol& f = formula(L"f", {{OpName, a1.id}, {OpName, a1.id}, {OpName, b1.id}, {OpMultiply}});
  for (Symbol* s : {&a1, &a1, &b1}) f.list.append(s, true);

  Symbol* arg = rewriter->makeArgumentCell(&f, 5);
  ASSERT_NE(arg, nullptr);
  EXPECT_EQ(precedents(f), (std::vector<Symbol*>{&a1, arg}));
  EXPECT_EQ(precedents(*arg), (std::vector<Symbol*>{&a1, &b1}));
}

// The start 5 equals the cursor, so the argument has no bytes. The cell is made all the same, with
// a lone end as its code, and f grows by the push of it, from 5 to 10 bytes.
TEST_F(CFormulaRewriterTest, AnEmptyArgumentGetsACellWithoutCode) {
  Symbol& x = number(L"x", 2);
  Symbol& f = formula(L"f", {{OpNumber, x.id}});
  Symbol* arg = rewriter->makeArgumentCell(&f, 5);
  ASSERT_NE(arg, nullptr);
  EXPECT_EQ(read(code(*arg)), (Code{{OpEnd}}));
  EXPECT_EQ(finished(f), (Code{{OpNumber, x.id}, {OpName, arg->id}, {OpEnd}}));
}

// Jump targets are absolute offsets, so moving code that began at 5 to offset 0 lowers each target
// by 5: 25 becomes 20, the push of the else branch, and 30 becomes 25. The target 30 is the end of
// the argument, one past its last instruction; it still counts as inside and lands on the end of
// the new cell.
TEST_F(CFormulaRewriterTest, AnArgumentHoldingAnIfTakesItsJumpsAlong) {
  Symbol& a = number(L"a", 1);
  // a + qorreduce(IF(b, c, d) ...: the argument runs from 5 to 30.
  //  0 push a | 5 push b | 10 jump-if-false 25 | 15 push c | 20 jump 30 | 25 push d
  Symbol& f = formula(L"f", {{OpNumber, a.id},
                             {OpName, 2},
                             {OpJumpIfFalse, 25},
                             {OpName, 3},
                             {OpJump, 30},
                             {OpName, 4}});

  Symbol* arg = rewriter->makeArgumentCell(&f, 5);
  ASSERT_NE(arg, nullptr);
  EXPECT_EQ(read(code(*arg)), (Code{{OpName, 2},
                                    {OpJumpIfFalse, 20},
                                    {OpName, 3},
                                    {OpJump, 25},
                                    {OpName, 4},
                                    {OpEnd}}));
  EXPECT_EQ(finished(f), (Code{{OpNumber, a.id}, {OpName, arg->id}, {OpEnd}}));
  EXPECT_EQ(ctx.errorCount, 0);
}

// A move must not separate a jump from its target. In the first case the argument runs from 10 to
// 20 and the jump at 5 aims at 15, in its middle; in the second the target 0 lies before the start
// 5 and would become -5. The other two starts are no instruction boundary: 7 falls within the push
// at 5 to 10, and 9 lies behind the cursor at 5.
TEST_F(CFormulaRewriterTest, AnArgumentThatCannotMoveWithItsJumpsStaysInPlace) {
  struct Case {
    const char* what;
    Code code;
    std::int32_t argumentStart;
  };
  for (const Case& c : {
           // 0 push c | 5 jump-if-false 15 | 10 push a | 15 push b: a jump
           // before the argument leads into it.
           Case{"jump into the argument",
                {{OpName, 1}, {OpJumpIfFalse, 15}, {OpName, 2}, {OpName, 3}},
                10},
           // 0 push c | 5 push a | 10 jump 0: a jump inside the argument
           // leads out of it.
           Case{"jump out of the argument", {{OpName, 1}, {OpName, 2}, {OpJump, 0}}, 5},
           Case{"start inside an instruction", {{OpName, 1}, {OpName, 2}}, 7},
           Case{"start past the code", {{OpName, 1}}, 9},
       }) {
    // A context for each case, so that the error code checked below can only come from this case's
    // call.
    Context local;
    local.symbolTable = std::make_unique<SymbolTable>(&local);
    CFormulaRewriter rw(local);
    Symbol& f = *local.symbolTable->findOrInsert(L"f");
    f.definition = std::make_unique<CodeBlock>();
    f.definition->code = std::make_unique<CodeSegment>(local, 20);
    emit(*f.definition->code, c.code);
    const CodeState before(*f.definition->code);

    EXPECT_EQ(rw.makeArgumentCell(&f, c.argumentStart), nullptr) << c.what;
    EXPECT_EQ(local.errorCode, kErrorInternal) << c.what;
    EXPECT_EQ(CodeState(*f.definition->code), before) << c.what;
    // The list was empty before the call. Had the refusal come after the argument cell was linked
    // in, the cell would show up here.
    EXPECT_EQ(f.list.head, nullptr) << c.what;
  }
}

// The rewriter's first number leads to the name s0!arg1, which the table already holds. That
// symbol is handed back before any code moves: f keeps its push, and the existing symbol gets no
// definition.
TEST_F(CFormulaRewriterTest, AnArgumentCellThatExistsIsReturnedAndNothingChanges) {
  Symbol& existing = symbol(L"s0!arg1");
  Symbol& f = formula(L"f", {{OpName, 1}});
  const CodeState before(code(f));
  EXPECT_EQ(rewriter->makeArgumentCell(&f, 0), &existing);
  EXPECT_EQ(CodeState(code(f)), before);
  EXPECT_EQ(existing.definition, nullptr);
}

// With no table to insert into, f is built directly as a Symbol. The start 5 is a proper
// instruction boundary, so only the missing table can cause the refusal, and it is reported as a
// memory error and not as the internal error of the cases above.
TEST_F(CFormulaRewriterTest, WithoutASymbolTableNoArgumentCellIsMade) {
  Context local;
  CFormulaRewriter rw(local);
  Symbol f(L"f");
  f.definition = std::make_unique<CodeBlock>();
  f.definition->code = std::make_unique<CodeSegment>(local, 20);
  emit(*f.definition->code, {{OpName, 1}, {OpName, 2}});
  const CodeState before(*f.definition->code);

  EXPECT_EQ(rw.makeArgumentCell(&f, 5), nullptr);
  EXPECT_EQ(local.errorCode, kErrorNotEnoughMemory);
  EXPECT_EQ(CodeState(*f.definition->code), before);
}

// --- Marked arguments -----------------------------------------------------------

TEST_F(CFormulaRewriterTest, EachMarkSetsItsFlagOnTheLocatedArgumentSymbol) {
  using Mark = Symbol* (CFormulaRewriter::*)(Symbol*, std::int32_t);
  struct Case {
    const char* what;
    Mark mark;
    bool ownFormula;  // the argument's cell has a formula of its own
    // The complete flags expected afterwards, compared with == so that a stray extra flag fails as
    // well.
    std::uint16_t flags;
    bool volatileFormula;
  };
  // The anchor mark adds no flag. When the cell has a formula, it gives the cell a volatile
  // definition, and the expected hasFormula is the flag the test sets beforehand; a constant cell
  // keeps flags 0 and gets no definition. The box and cube marks each set one flag on a cell
  // without a formula.
  for (const Case& c : {
           Case{"anchor", &CFormulaRewriter::markAnchorArgument, true, symbolflag::hasFormula,
                true},
           Case{"anchor of a constant cell", &CFormulaRewriter::markAnchorArgument, false, 0,
                false},
           Case{"box", &CFormulaRewriter::markBoxArgument, false, symbolflag::boxArgument, false},
           Case{"cube", &CFormulaRewriter::markCubeArgument, false, symbolflag::byReference, false},
       }) {
    Context local;
    local.symbolTable = std::make_unique<SymbolTable>(&local);
    CFormulaRewriter rw(local);
    Symbol& a1 = *local.symbolTable->findOrInsert(L"a1");
    a1.value.location = std::make_unique<CellLocation>();
    setRange(*a1.value.location, {1, 1, 1, 1, 1});
    if (c.ownFormula) a1.flags |= symbolflag::hasFormula;
    Symbol& f = *local.symbolTable->findOrInsert(L"f");
    f.definition = std::make_unique<CodeBlock>();
    f.definition->code = std::make_unique<CodeSegment>(local, 20);
    // The leading push only fills offsets 0 to 5, so that the argument starts at 5 and the mark
    // has to use the start it is given.
    emit(*f.definition->code, {{OpNumber, 9}, {OpName, a1.id}});
    // The marks look the argument up among the formula's precedents; without this entry they would
    // return null, as the next test shows.
    f.list.append(&a1, true);
    const CodeState before(*f.definition->code);

    EXPECT_EQ((rw.*c.mark)(&f, 5), &a1) << c.what;
    EXPECT_EQ(a1.flags, c.flags) << c.what;
    // A missing definition counts as not volatile, which covers the constant cell, the box and the
    // cube.
    EXPECT_EQ(a1.definition != nullptr && a1.definition->isVolatile == 1, c.volatileFormula)
        << c.what;
    EXPECT_EQ(CodeState(*f.definition->code), before) << c.what;
  }
}

// An argument is marked only if it is a single push of a precedent with a location, and nothing
// else. In the first two cases a1 itself qualifies, but the operator behind it makes the argument
// an expression.
TEST_F(CFormulaRewriterTest, MarksPassOverArgumentsThatNameNoLocatedPrecedent) {
  Symbol& a1 = cell(L"a1", {1, 1, 1, 1, 1});
  Symbol& b1 = cell(L"b1", {1, 1, 2, 1, 2});  // not a precedent
  Symbol& x = number(L"x", 3);                 // no location
  a1.flags = symbolflag::hasFormula;
  struct Case {
    const char* what;
    Code argument;
  };
  for (const Case& c : {
           Case{"an expression", {{OpName, a1.id}, {OpNumber, x.id}, {OpAdd}}},
           Case{"a cell after an operator", {{OpName, a1.id}, {OpNegate}}},
           Case{"a cell that is no precedent", {{OpName, b1.id}}},
           Case{"a constant", {{OpNumber, x.id}}},
           Case{"no argument", {}},
       }) {
    Symbol& f = formula(L"f", c.argument);
    // formula() hands back the same symbol in every round, so the entries of the round before have
    // to go first.
    f.list.clear();
    f.list.append(&a1, true);
    f.list.append(&x, true);
    for (auto mark : {&CFormulaRewriter::markAnchorArgument, &CFormulaRewriter::markBoxArgument,
                      &CFormulaRewriter::markCubeArgument})
      EXPECT_EQ(((*rewriter).*mark)(&f, 0), nullptr) << c.what;
  }
  // Checked once after all rounds, since no call may have changed anything. With hasFormula set,
  // an anchor mark that accepted a1 would have given it a definition, so the null definition below
  // shows that none did.
  EXPECT_EQ(a1.flags, symbolflag::hasFormula);
  EXPECT_EQ(b1.flags, 0);
  EXPECT_EQ(a1.definition, nullptr);
  // A null formula gives no symbol and records no error.
  EXPECT_EQ(rewriter->argumentSymbol(nullptr, 0), nullptr);
  EXPECT_EQ(ctx.errorCount, 0);
}

// --- Data tables ---------------------------------------------------------------

namespace {

// A what-if table over B2:C3 of sheet 1 with the input cells E1 and E2 and
// the cells around the range that the workbook gives.
class DataTableTest : public CFormulaRewriterTest {
 protected:
  DataTableTest() : workbook(attachFakeWorkbook(ctx)) {
    struct HostCell {
      const wchar_t* name;
      std::int32_t row;
      std::int16_t column;
    };
    // The cells around B2:C3: A1 is the corner, B1 and C1 head the columns, A2 and A3 the rows. D1
    // is left out, and a refusal case below depends on that.
    for (HostCell c : {HostCell{L"A1", 1, 1}, HostCell{L"B1", 1, 2}, HostCell{L"C1", 1, 3},
                       HostCell{L"A2", 2, 1}, HostCell{L"A3", 3, 1}})
      workbook.cells[{0, 1, c.name}] = &cell(c.name, {1, c.row, c.column, c.row, c.column});
  }

  // at() throws for a cell that is not in the map, so a test that erases one must not ask for it
  // here.
  Symbol& host(const wchar_t* name) { return *workbook.cells.at({0, 1, name}); }

  // The TABLE formula over B2:C3 whose arguments are the given code.
  Symbol& table(Code arguments, RangeSpec at = {1, 2, 2, 3, 3}) {
    // The inputs and the range are entered as precedents up front. The tests rely on this order,
    // because the compiled table adds its header cells behind them.
    Symbol& f = formula(L"table", arguments);
    f.value.location = std::make_unique<CellLocation>();
    setRange(*f.value.location, at);
    f.list.append(&e1, true);
    f.list.append(&e2, true);
    f.list.append(&range, true);
    return f;
  }

  FakeWorkbookModel& workbook;
  // These initialisers insert into the symbol table, which works because the base fixture's
  // constructor has already run.
  Symbol& e1 = cell(L"e1", {1, 1, 5, 1, 5});
  Symbol& e2 = cell(L"e2", {1, 2, 5, 2, 5});
  Symbol& range = cell(L"e1:e2", {1, 1, 5, 2, 5});
};

}  // namespace

// The headers lie one row above and one column left of the range. For rows 2 to 3 and columns 2 to
// 3 the corner is row 1, column 1, the header row is columns 2 to 3 of row 1, and the header
// column is rows 2 to 3 of column 1.
TEST_F(DataTableTest, TwoInputCellsGiveTheCornerAndTheHeadersOfTheRange) {
  // The corner's formula is still in the host; B1 has one already.
  workbook.cellFormulas[{0, 1, 1, 1}] = L"=e1*e2";
  // With a definition in place B1 is not refreshed from the host, and so it is also not made
  // volatile.
  host(L"B1").definition = std::make_unique<CodeBlock>();
  host(L"B1").definition->formulaText = L"=1";
  Symbol& f = table({{OpName, e1.id}, {OpName, e2.id}});
  const std::int32_t starts[] = {0, 5};
  const CodeState before(code(f));

  ASSERT_TRUE(rewriter->compileDataTable(&f, 2, starts));
  const DataTableRecord& record = *f.definition->dataTable();
  EXPECT_EQ(record.owner, &f);
  EXPECT_EQ(record.rows, 2);
  EXPECT_EQ(record.columns, 2);
  // The first argument is the row input and the second the column input, by position.
  EXPECT_EQ(record.rowInput, &e1);
  EXPECT_EQ(record.columnInput, &e2);
  EXPECT_EQ(record.corner, &host(L"A1"));
  EXPECT_EQ(record.headerRow, (std::vector<Symbol*>{&host(L"B1"), &host(L"C1")}));
  EXPECT_EQ(record.headerColumn, (std::vector<Symbol*>{&host(L"A2"), &host(L"A3")}));

  EXPECT_TRUE(e1.flags & symbolflag::changedInPass);
  EXPECT_TRUE(e2.flags & symbolflag::changedInPass);
  // Cells without a formula are read from the host; one that has a formula
  // then recomputes in every pass.
  EXPECT_EQ(workbook.refreshed,
            (std::vector<Symbol*>{&host(L"A1"), &host(L"C1"), &host(L"A2"), &host(L"A3")}));
  ASSERT_NE(host(L"A1").definition, nullptr);
  EXPECT_EQ(host(L"A1").definition->isVolatile, 1);
  EXPECT_EQ(host(L"B1").definition->isVolatile, 0);
  EXPECT_EQ(host(L"C1").definition, nullptr);

  // The corner and the headers join the precedents behind the existing entries: corner first, then
  // the header row from the left, then the header column from the top.
  EXPECT_EQ(precedents(f), (std::vector<Symbol*>{&e1, &e2, &range, &host(L"A1"), &host(L"B1"),
                                                 &host(L"C1"), &host(L"A2"), &host(L"A3")}));
  // The table is kept as a record on the definition; the code with the argument pushes stays as
  // written.
  EXPECT_EQ(CodeState(code(f)), before);
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(DataTableTest, OneInputCellTakesNoCorner) {
  // A header cell the workbook cannot give makes the table fail, so success here shows that the
  // corner is not looked up for a single input.
  workbook.cells.erase({0, 1, L"A1"});  // never asked for
  Symbol& f = table({{OpName, e1.id}});
  const std::int32_t starts[] = {0};

  ASSERT_TRUE(rewriter->compileDataTable(&f, 1, starts));
  const DataTableRecord& record = *f.definition->dataTable();
  EXPECT_EQ(record.rowInput, &e1);
  EXPECT_EQ(record.columnInput, nullptr);
  EXPECT_EQ(record.corner, nullptr);
  EXPECT_EQ(record.headerRow, (std::vector<Symbol*>{&host(L"B1"), &host(L"C1")}));
  EXPECT_EQ(record.headerColumn, (std::vector<Symbol*>{&host(L"A2"), &host(L"A3")}));
}

// A literal of kind missing holds the place of the omitted first argument. The second one stays
// the column input and does not move up, and as the corner goes with two inputs, none is taken.
TEST_F(DataTableTest, AMissingRowInputLeavesOnlyTheColumnInput) {
  Symbol& misArg = symbol(L"MisArg");
  misArg.value.setKind(kind::missing);
  Symbol& f = table({{OpLiteral, misArg.id}, {OpName, e2.id}});
  const std::int32_t starts[] = {0, 5};

  ASSERT_TRUE(rewriter->compileDataTable(&f, 2, starts));
  EXPECT_EQ(f.definition->dataTable()->rowInput, nullptr);
  EXPECT_EQ(f.definition->dataTable()->columnInput, &e2);
  EXPECT_EQ(f.definition->dataTable()->corner, nullptr);
}

TEST_F(DataTableTest, ACallThatIsNoTableOfCellsIsRefused) {
  Symbol& now = symbol(L"now");
  now.kind = symbolkind::function;
  struct Case {
    const char* what;
    Code arguments;
    std::vector<std::int32_t> starts;
    RangeSpec at = {1, 2, 2, 3, 3};
  };
  const std::int32_t e = e1.id;
  // An input must be one push of a single cell, and there must be one or two of them. The range
  // also needs a row above and a column to its left: starting at row 1 or column 1 would put the
  // headers at 0. The last range reaches column 4, whose header D1 the workbook does not have.
  const std::vector<Case> cases = {
      {"three arguments", {{OpName, e}, {OpName, e}, {OpName, e}}, {0, 5, 10}},
      {"no argument", {}, {}},
      {"an expression", {{OpName, e}, {OpName, e}, {OpAdd}}, {0}},
      {"a range", {{OpName, range.id}}, {0}},
      {"a call", {{OpCall, now.id}}, {0}},
      {"a second argument that is an expression", {{OpName, e}, {OpName, e}, {OpNegate}}, {0, 5}},
      {"a table in the first row", {{OpName, e}}, {0}, {1, 1, 2, 2, 3}},
      {"a table in the first column", {{OpName, e}}, {0}, {1, 2, 1, 3, 2}},
      {"a header cell the workbook does not give", {{OpName, e}}, {0}, {1, 2, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Symbol& f = formula(L"refused", c.arguments);
    f.value.location = std::make_unique<CellLocation>();
    setRange(*f.value.location, c.at);
    f.list.clear();
    // Every symbol the arguments name is a precedent, so a refusal comes from the form of the call
    // and not from a failed lookup in the list.
    for (Symbol* s : {&e1, &range, &now}) f.list.append(s, true);
    const CodeState before(code(f));

    EXPECT_FALSE(
        rewriter->compileDataTable(&f, static_cast<std::int32_t>(c.starts.size()), c.starts))
        << c.what;
    EXPECT_EQ(CodeState(code(f)), before) << c.what;
  }
  EXPECT_EQ(ctx.errorCount, 0);  // the compiler records the refusal
}

TEST_F(CFormulaRewriterTest, WithoutAWorkbookATableIsRefused) {
  Symbol& e1 = cell(L"e1", {1, 1, 5, 1, 5});
  Symbol& f = formula(L"table", {{OpName, e1.id}});
  f.value.location = std::make_unique<CellLocation>();
  setRange(*f.value.location, {1, 2, 2, 3, 3});
  f.list.append(&e1, true);
  const std::int32_t starts[] = {0};

  EXPECT_FALSE(rewriter->compileDataTable(&f, 1, starts));
  EXPECT_EQ(f.definition->dataTable(), nullptr);
  // The inputs are flagged as changed only for a table that is accepted; here the refusal comes
  // before that.
  EXPECT_EQ(e1.flags, 0);
}

// --- Range operands ------------------------------------------------------------

TEST_F(CFormulaRewriterTest, TwoLocatedOperandsOfARangeBecomeOnePushOfTheRange) {
  FakeWorkbookModel& workbook = attachFakeWorkbook(ctx);
  Symbol& a1 = cell(L"a1", {1, 1, 1, 1, 1});
  Symbol& b2 = cell(L"b2", {1, 2, 2, 2, 2});
  Symbol& a1b2 = cell(L"a1:b2", {1, 1, 1, 2, 2});
  workbook.references[L"A1:B2"] = {&a1b2, false};
  struct Case {
    Symbol* left;
    Symbol* right;
  };
  // Either corner may come first.
  for (Case c : {Case{&a1, &b2}, Case{&b2, &a1}}) {
    Symbol& x = number(L"x", 1);
    Symbol& f = formula(L"f", {{OpNumber, x.id}, {OpName, c.left->id}, {OpName, c.right->id}});
    f.list.clear();
    for (Symbol* s : {&x, c.left, c.right}) f.list.append(s, true);

    ASSERT_TRUE(rewriter->mergeRangeOperands(&f, 5, 10));
    // The pushes at 5 and 10 give way to one push at 5, so the cursor drops from 15 to 10. The
    // constant in front of the operands stays.
    EXPECT_EQ(code(f).cursor(), 10);
    EXPECT_EQ(finished(f), (Code{{OpNumber, x.id}, {OpName, a1b2.id}, {OpEnd}}));
    EXPECT_EQ(precedents(f).back(), &a1b2);
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

// Both operands must be lone pushes of located precedents on the same sheet, and the workbook must
// know the range they span. With a single push the right start 5 equals the cursor, so the right
// operand is empty.
TEST_F(CFormulaRewriterTest, RangeOperandsThatAreNotTwoLocatedNamesStayAsTheyAre) {
  FakeWorkbookModel& workbook = attachFakeWorkbook(ctx);
  Symbol& a1 = cell(L"a1", {1, 1, 1, 1, 1});
  Symbol& b2 = cell(L"b2", {1, 2, 2, 2, 2});
  Symbol& c3 = cell(L"c3", {1, 3, 3, 3, 3});  // the workbook knows no A1:C3
  Symbol& s2b2 = cell(L"s2!b2", {2, 2, 2, 2, 2});
  Symbol& element = cell(L"t[2]", {0, 2, 1, 2, 1, 1});
  Symbol& x = number(L"x", 1);
  Symbol& a1b2 = cell(L"a1:b2", {1, 1, 1, 2, 2});
  // A1:B2 is known to the workbook, so the expression case, which names exactly these two corners,
  // can fail only because of the negation behind b2.
  workbook.references[L"A1:B2"] = {&a1b2, false};
  struct Case {
    const char* what;
    Code code;
    std::int32_t rightStart;
  };
  for (const Case& c : {
           Case{"another sheet", {{OpName, a1.id}, {OpName, s2b2.id}}, 5},
           Case{"a range the workbook does not give", {{OpName, a1.id}, {OpName, c3.id}}, 5},
           Case{"a constant", {{OpName, a1.id}, {OpNumber, x.id}}, 5},
           Case{"an array element", {{OpName, a1.id}, {OpName, element.id}}, 5},
           Case{"an expression", {{OpName, a1.id}, {OpName, b2.id}, {OpNegate}}, 5},
           Case{"no right operand", {{OpName, a1.id}}, 5},
           Case{"no precedent", {{OpName, a1.id}, {OpName, a1b2.id}}, 5},
       }) {
    Symbol& f = formula(L"f", c.code);
    f.list.clear();
    for (Symbol* s : {&a1, &b2, &c3, &s2b2, &element, &x}) f.list.append(s, true);
    const CodeState before(code(f));

    EXPECT_FALSE(rewriter->mergeRangeOperands(&f, 0, c.rightStart)) << c.what;
    EXPECT_EQ(CodeState(code(f)), before) << c.what;
    // The six entries appended above: a refused merge neither adds the range nor drops an operand.
    EXPECT_EQ(precedents(f).size(), 6u) << c.what;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

// The bounds are inclusive: for B2:C5 both (2, 2) and (5, 3) are inside, while column 4 and row 1
// are just outside. B2:C3 lies wholly within the listed range and is still not reported, because
// it is more than one cell.
TEST_F(CFormulaRewriterTest, OnlySingleCellsInsideAListedRangeAreListed) {
  CellLocation listed;
  setRange(listed, {1, 2, 2, 5, 3});  // B2:C5 of sheet 1
  rewriter->ranges.appendCopy(listed);
  struct Case {
    const char* what;
    bool located;
    RangeSpec at;
    bool listed;
  };
  for (const Case& c : {
           Case{"a corner", true, {1, 2, 2, 2, 2}, true},
           Case{"the other corner", true, {1, 5, 3, 5, 3}, true},
           Case{"a cell beside", true, {1, 5, 4, 5, 4}, false},
           Case{"a cell above", true, {1, 1, 2, 1, 2}, false},
           Case{"another sheet", true, {2, 3, 3, 3, 3}, false},
           Case{"a range inside", true, {1, 2, 2, 3, 3}, false},
           Case{"no location", false, {}, false},
       }) {
    Value v(&ctx);
    if (c.located) {
      v.location = std::make_unique<CellLocation>();
      setRange(*v.location, c.at);
    }
    EXPECT_EQ(rewriter->isInListedRange(v), c.listed) << c.what;
  }
}

// --- Compiled lookups -----------------------------------------------------------

namespace {

// VLOOKUP and HLOOKUP calls over the named table t (A1:C10 of sheet 1).
class CompiledLookupTest : public CFormulaRewriterTest {
 protected:
  CompiledLookupTest() : workbook(attachFakeWorkbook(ctx)) {
    // The key lines of t: its first column for VLOOKUP and its first row for HLOOKUP. The rewriter
    // asks the workbook for them by these reference texts.
    workbook.references[L"A1:A10"] = {&keyColumn, false};
    workbook.references[L"A1:C1"] = {&keyRow, false};
  }

  // A call of the arguments x, t, the index (and the fourth argument).
  Symbol& call(Code arguments, std::int32_t textLength = 20) {
    // f is one symbol for all calls of a test, so its list is rebuilt each time. It always holds
    // the four symbols, whether or not the code uses the fourth.
    Symbol& f = formula(L"f", arguments, textLength);
    f.list.clear();
    for (Symbol* s : {&x, &t, &two, &falseLiteral}) f.list.append(s, true);
    return f;
  }

  // The call is the last instruction before the end, hence size - 2. Its operand indexes the
  // table's id array, so the tests rebuild that array first, after a rewrite that may have
  // inserted the function.
  Symbol& calledFunction(Symbol& f) {
    const Code written = finished(f);
    return *ctx.symbolTable->ids.at(
        static_cast<std::size_t>(written.at(written.size() - 2).operand));
  }

  FakeWorkbookModel& workbook;
  Symbol& x = number(L"x", 7);
  Symbol& t = cell(L"t", {1, 1, 1, 10, 3});
  Symbol& two = number(L"2", 2);
  Symbol& falseLiteral = [this]() -> Symbol& {
    Symbol& s = symbol(L"false");
    s.value.setBoolean(0);
    return s;
  }();
  Symbol& keyColumn = cell(L"a1:a10", {1, 1, 1, 10, 1});
  Symbol& keyRow = cell(L"a1:c1", {1, 1, 1, 1, 3});
};

}  // namespace

// The compiled call takes five arguments: the key line goes in between the lookup value and the
// table, and a missing fourth argument is filled in. Code 816 becomes 851 with the key column, 806
// becomes 850 with the key row.
TEST_F(CompiledLookupTest, VlookupAndHlookupOfANamedTableBecomeTheirCompiledForms) {
  struct Case {
    BuiltinCode id;
    std::int32_t argumentCount;
    BuiltinCode compiled;
    const wchar_t* name;
    Symbol* key;
    bool explicitFourth;
  };
  for (const Case& c : {Case{816, 3, 851, L"vlookup2", &keyColumn, false},
                        Case{816, 4, 851, L"vlookup2", &keyColumn, true},
                        Case{806, 3, 850, L"hlookup2", &keyRow, false},
                        Case{806, 4, 850, L"hlookup2", &keyRow, true}}) {
    Symbol& f = c.explicitFourth ? call({{OpName, x.id},
                                         {OpName, t.id},
                                         {OpNumber, two.id},
                                         {OpLiteral, falseLiteral.id}})
                                 : call({{OpName, x.id}, {OpName, t.id}, {OpNumber, two.id}});
    // The argument count says how many entries are used. With three arguments the last entry, 15,
    // is merely the cursor.
    const std::int32_t starts[] = {0, 5, 10, 15};

    ASSERT_TRUE(rewriter->rewriteLookup(c.id, c.argumentCount, &f, starts)) << c.compiled;
    ASSERT_TRUE(ctx.symbolTable->rebuildIdArray());
    // Without a fourth argument the rewrite pushes the literal true, since both lookups match
    // approximately by default. A written false is kept.
    Symbol* approximate = c.explicitFourth ? &falseLiteral : ctx.symbolTable->find(L"true");
    ASSERT_NE(approximate, nullptr);
    Symbol& function = calledFunction(f);
    EXPECT_EQ(finished(f), (Code{{OpName, x.id},
                                 {OpName, c.key->id},
                                 {OpName, t.id},
                                 {OpNumber, two.id},
                                 {OpLiteral, approximate->id},
                                 {OpCall, function.id},
                                 {OpEnd}}))
        << c.compiled;
    // Five argument pushes and the call, six instructions of five bytes each.
    EXPECT_EQ(code(f).cursor(), 30) << c.compiled;
    // Both rounds of a lookup expect the plain name, so the second reuses the function symbol that
    // the first one inserted.
    EXPECT_EQ(function.name, c.name);
    EXPECT_EQ(function.kind, symbolkind::function);
    const std::optional<CallDescriptor> descriptor = decodeCallDescriptor(function.value.number);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(descriptor->code, c.compiled);
    EXPECT_EQ(descriptor->argumentCount, 5);
    EXPECT_EQ(approximate->value.kind, kind::boolean);
    EXPECT_EQ(approximate->value.number, c.explicitFourth ? 0 : 1);
    EXPECT_EQ(precedents(f).back(), c.key);
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

// vlookup2 already names a number, so the function cannot take that name. It gets the argument
// count appended: vlookup2 and 5 give vlookup25.
TEST_F(CompiledLookupTest, ANameTakenBySomethingElseGivesTheCallItsArgumentCount) {
  number(L"vlookup2", 3);  // a model quantity of that name
  Symbol& f = call({{OpName, x.id}, {OpName, t.id}, {OpNumber, two.id}});
  const std::int32_t starts[] = {0, 5, 10};
  ASSERT_TRUE(rewriter->rewriteLookup(816, 3, &f, starts));
  ASSERT_TRUE(ctx.symbolTable->rebuildIdArray());
  EXPECT_EQ(calledFunction(f).name, L"vlookup25");
}

TEST_F(CompiledLookupTest, OtherCallsCompileAsWritten) {
  Symbol& formulaCell = cell(L"d1", {1, 1, 4, 1, 4});
  formulaCell.flags |= symbolflag::hasFormula;
  // Left out of the precedents on purpose; the case that uses it as index depends on that.
  Symbol& notPrecedent = number(L"3", 3);
  // Its first column is A1:A10, which the workbook does know, so only the width of one column can
  // rule this table out.
  Symbol& narrow = cell(L"n", {1, 1, 1, 10, 1});
  Symbol& unnamed = cell(L"u", {1, 1, 1, 10, 3});
  unnamed.value.setNumber(1);  // a location, but no array
  Symbol& unknown = cell(L"k", {1, 2, 2, 9, 4});  // the workbook gives no key line
  Symbol& grid = cell(L"g", {1, 1, 1, 2, 2});
  struct Case {
    const char* what;
    BuiltinCode id;
    Code code;
    std::int32_t textLength = 20;
  };
  // A lookup is rewritten only if the table is a located array of more than one column with a
  // known key line, and the index is one push of a precedent that is neither an array nor a
  // formula cell. In the last case the segment has 5 x 5 + 5 = 30 bytes: the 15 written ones fit,
  // but the compiled call would fill all 30 and leave none for the end.
  const std::vector<Case> cases = {
      {"sumif", 52, {{OpName, t.id}, {OpName, x.id}, {OpNumber, two.id}}},
      {"two arguments", 816, {{OpName, x.id}, {OpName, t.id}}},
      {"a table of one column", 816, {{OpName, x.id}, {OpName, narrow.id}, {OpNumber, two.id}}},
      {"a table that holds no array",
       816,
       {{OpName, x.id}, {OpName, unnamed.id}, {OpNumber, two.id}}},
      {"a table without key line", 806, {{OpName, x.id}, {OpName, unknown.id}, {OpNumber, two.id}}},
      {"an index with a formula", 816, {{OpName, x.id}, {OpName, t.id}, {OpName, formulaCell.id}}},
      {"an array index", 816, {{OpName, x.id}, {OpName, t.id}, {OpName, grid.id}}},
      {"an index that is no precedent",
       816,
       {{OpName, x.id}, {OpName, t.id}, {OpNumber, notPrecedent.id}}},
      {"an index that is a call", 816, {{OpName, x.id}, {OpName, t.id}, {OpCall, two.id}}},
      {"an expression index",
       816,
       {{OpName, x.id}, {OpName, t.id}, {OpNumber, two.id}, {OpNegate}}},
      {"no room for the compiled call",
       816,
       {{OpName, x.id}, {OpName, t.id}, {OpNumber, two.id}},
       5},
  };
  for (const Case& c : cases) {
    Symbol& f = call(c.code, c.textLength);
    for (Symbol* s : {&formulaCell, &narrow, &unnamed, &unknown, &grid}) f.list.append(s, true);
    const CodeState before(code(f));
    const std::int32_t starts[] = {0, 5, 10};
    // Counts arguments, not instructions: the expression index has four instructions but is still
    // the third argument. Only the case with two pushes passes 2.
    const std::int32_t argumentCount =
        c.id == 52 ? 3 : static_cast<std::int32_t>(c.code.size() >= 3 ? 3 : 2);

    EXPECT_FALSE(rewriter->rewriteLookup(c.id, argumentCount, &f, starts)) << c.what;
    EXPECT_EQ(CodeState(code(f)), before) << c.what;
    // The function symbol must not be inserted before every check has passed. All cases share one
    // table, so a symbol left behind by one would also fail those after it.
    EXPECT_EQ(ctx.symbolTable->find(L"vlookup2"), nullptr) << c.what;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}
