/*
 * Resolves reference texts and cell positions to symbols through a model attached to the context's
 * workbook link. A text may name a cell, a range, a defined name, a table column or a cell of
 * another book; the result is a symbol in the context's table, or null with an error code in the
 * context. The fixture sets up the host's book and the model's records of it separately, so a test
 * can change one without the other. Tests then change host cells, options or tables and check
 * which symbol comes back, what it holds, and whether the host was asked.
 */
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/formula/ReferenceText.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolList.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/InMemoryWorkbookHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kelvo;
using kelvo::test::InMemoryWorkbookHost;

namespace {

// Walks the linked list to its end, since the tests need the number of symbols a range refers to.
// For a range that is the number of its formula cells that got symbols of their own.
std::int32_t listLength(const Symbol& s) {
  std::int32_t n = 0;
  for (const SymbolList::Node* node = s.list.head; node; node = node->next) ++n;
  return n;
}

// An active book 1 with the sheets Sales, Data and Notes, attached to the
// context's link; Sales is the active sheet and its used range is A1:C20.
class WorkbookLinkResolutionTest : public ::testing::Test {
 protected:
  WorkbookLinkResolutionTest() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    InMemoryWorkbookHost::Book book;
    book.name = L"Book1.xlsx";
    book.sheets = {{L"Sales"}, {L"Data"}, {L"Notes"}};
    // The host keeps its sheets from position 0, so Sales is sheets[0] here and sheet 1 everywhere
    // in the model.
    book.sheets[0].used = InMemoryWorkbookHost::rect(1, 1, 1, 1, 20, 3);
    host.books[1] = book;
    context.workbook = std::make_unique<CWorkbookLink>();
    // The link owns the model, and the tests reach it through model(). The active book and sheet
    // must be set before loadBook and before resolving, because book 0 stands for the active book.
    context.workbook->linkedModel = std::make_unique<CWorkbookModel>(&context, &host);
    model().activeBook = 1;
    model().activeSheet = 1;
    model().applicationVersion = 16;
    loadBook();
  }

  CWorkbookModel& model() { return *context.workbook->linkedModel; }
  // The book record the attaching host would make.
  void loadBook() {
    WorkbookRecord& record = model().addBook(1, L"Book1.xlsx");
    // Slot 0 stays null so that a sheet's index is also its position; three sheets need four
    // slots.
    record.sheets.resize(4);
    const wchar_t* names[] = {L"Sales", L"Data", L"Notes"};
    for (std::int32_t i = 1; i <= 3; ++i) {
      auto sheet = std::make_unique<SheetRecord>();
      sheet->index = static_cast<std::uint8_t>(i);
      sheet->book = &record;
      sheet->name = names[i - 1];
      record.sheets[static_cast<std::size_t>(i)] = std::move(sheet);
    }
    // Only Sales gets a used range. Tests that need a sheet without one use Data.
    record.sheet(1)->usedRange.set(1, 1, 1, 20, 3, 0);
  }
  // Book 0 is the active book. The sheet is the one that a text without a sheet part belongs to,
  // and 0 leaves it open, as some tests of defined names do.
  Symbol* resolve(const std::wstring& text, std::int32_t sheet = 1, bool* found = nullptr) {
    return model().resolveReference(0, sheet, text, found, nullptr);
  }
  // Comparing this count before and after a call tells a remembered answer from a new read.
  std::size_t callCount() const { return host.calls.size(); }
  // A formula symbol at a cell of the sheet, made current.
  Symbol& formulaAt(std::int32_t sheet, std::int32_t row, std::int32_t column,
                    const std::wstring& formula) {
    // The cell's row decides what an item such as sales[@amount] means, and the formula text is
    // what the rewriting mode changes, so both are set before the symbol is made current.
    Symbol* s = context.symbolTable->findOrInsert(L"current");
    s->value.location = std::make_unique<CellLocation>();
    s->value.location->set(sheet, row, column, 0, 0, 0);
    s->definition = std::make_unique<CodeBlock>();
    s->definition->formulaText = formula;
    context.setCurrentSymbol(s);
    return *s;
  }
  void addTable(const wchar_t* name, std::int32_t sheet, const wchar_t* column) {
    auto table = std::make_unique<TableRecord>();
    table->name = name;
    // The range is B1:B10 with its header in row 1, so the data of the one column is B2:B10.
    table->range.set(sheet, 1, 2, 10, 2, 0);
    table->columns = {column};
    table->hasHeaderRow = 1;
    model().findBook(0)->tables.push_back(std::move(table));
  }

  Context context;
  InMemoryWorkbookHost host;
};

}  // namespace

TEST_F(WorkbookLinkResolutionTest, ACellIsReadOnceUnderTheCompilersName) {
  host.number(1, 1, 2, 2, 7.5);
  host.number(1, 1, 3, 2, 1);
  Symbol* range = resolve(L"b2:b3");
  ASSERT_NE(range, nullptr);
  // The symbol's name is built from the sheet number and the text in lower case without dollar
  // signs, here s1!b2:b3. This is why $B$2:$B$3 finds the same symbol below.
  EXPECT_EQ(range->name, qualifiedReferenceName(0, 1, L"b2:b3"));
  ASSERT_EQ(range->value.kind, kind::array);
  EXPECT_EQ(range->value.array->at(0, 0).number, 7.5);
  const std::size_t calls = callCount();
  bool found = false;
  EXPECT_EQ(resolve(L"$B$2:$B$3", 1, &found), range);
  EXPECT_TRUE(found);
  EXPECT_EQ(context.symbolTable->find(L"s1!b2:b3"), range);
  EXPECT_GT(callCount(), calls);  // a cell text is read again, but keeps its symbol
}

TEST_F(WorkbookLinkResolutionTest, WholeColumnsAreCutToTheUsedRange) {
  // The used range of Sales ends at row 20, so a whole column becomes a1:a20 and the symbol is
  // named after the cut range, not the text asked for.
  Symbol* column = resolve(L"a1:a1048576");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->name, L"s1!a1:a20");
  EXPECT_EQ(column->value.array->rows, 20);
  // A range that is not a whole column, such as b1:b50, is cut once this option is on: its last
  // row drops from 50 to 20.
  context.trimAllToUsedRange = true;
  Symbol* part = resolve(L"b1:b50");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->name, L"s1!b1:b20");
}

TEST_F(WorkbookLinkResolutionTest, ARangeTooLargeToReadIsARangeFailure) {
  // The sheet Data has no used range to cut by.
  EXPECT_EQ(resolve(L"a1:xfd1048576", 2), nullptr);
  EXPECT_EQ(context.errorCode, kErrorRangeFailure);
}

TEST_F(WorkbookLinkResolutionTest, FormulaCellsOfARangeGetSymbolsOfTheirOwn) {
  host.number(1, 1, 1, 1, 3).formula = L"=1+2";
  host.text(1, 1, 2, 1, L"=abc").formula = L"=abc";  // a text that looks like a formula
  host.number(1, 1, 3, 1, 4).formula = L"=MAP(A1:A3,_xleta.ABS)";
  Symbol* range = resolve(L"a1:a3");
  ASSERT_NE(range, nullptr);
  // A1 and A3 count. A2 does not, because its value is the same text as its formula, so it is
  // taken for plain text and gets no symbol.
  EXPECT_EQ(listLength(*range), 2);
  Symbol* a3 = context.symbolTable->find(L"s1!a3");
  ASSERT_NE(a3, nullptr);
  // A formula read as part of a range keeps its _xleta. prefix. Reading A3 alone afterwards
  // returns the symbol already made.
  EXPECT_EQ(a3->definition->formulaText, L"=MAP(A1:A3,_xleta.ABS)");
  EXPECT_EQ(context.symbolTable->find(L"s1!a2"), nullptr);
  Symbol* single = resolve(L"a3");
  EXPECT_EQ(single, a3);
  // A5 has no symbol yet, so it is read as a single cell, and on that path the prefix is dropped.
  // The two paths store different texts for the same formula.
  host.number(1, 1, 5, 1, 4).formula = L"=MAP(A1:A3,_xleta.ABS)";
  Symbol* a5 = resolve(L"a5");
  ASSERT_NE(a5, nullptr);
  EXPECT_EQ(a5->definition->formulaText, L"=MAP(A1:A3,ABS)");
}

// Each range is read from the host as it is when the range is resolved:
// one read after the host's cells changed gives the new values and
// formulas, whether it covers one column, of numbers and formulas, or two.
TEST_F(WorkbookLinkResolutionTest, ARangeReadAfterTheHostChangedReadsItsCellsAnew) {
  for (std::int32_t row = 1; row <= 3; ++row) {
    host.number(1, 1, row, 2, row);
    host.number(1, 1, row, 3, 10 * row);
  }
  // The key is book, sheet, row and column, so this is B2. It is the one formula cell of both
  // ranges before the change.
  host.cells[{1, 1, 2, 2}].formula = L"=1+1";
  for (const wchar_t* text : {L"b1:b3", L"b1:c3"}) {
    Symbol* before = resolve(text);
    ASSERT_NE(before, nullptr) << text;
    EXPECT_EQ(listLength(*before), 1) << text;
    // B3 changes from the plain number 3 to the formula =3+4 with the value 7, so a new read must
    // find two formula cells, B2 and B3.
    host.number(1, 1, 3, 2, 7).formula = L"=3+4";
    // The suffix #2 becomes part of the symbol's name. That gives a symbol of its own, filled by a
    // new read, while the first one stays as it was.
    Symbol* after = model().resolveReference(0, 1, text, nullptr, L"#2");
    ASSERT_NE(after, nullptr) << text;
    ASSERT_NE(after, before) << text;
    EXPECT_EQ(listLength(*after), 2) << text;
    Value scratch(&context);
    // Rows and columns of an array count from 0, so (2, 0) is B3 in both ranges.
    EXPECT_EQ(after->value.array->read(2, 0, scratch).number, 7) << text;
    // B3 goes back to the plain number 3, so the second range starts from the same cells as the
    // first.
    host.number(1, 1, 3, 2, 3).formula.clear();
  }
}

// A grid larger than the room the model keeps for the next read lets go of
// its values before its formulas are read: the range still holds every
// value and each formula cell, and the next read of the same cells, after
// the host changed, reads them anew.
TEST_F(WorkbookLinkResolutionTest, ALargeGridKeepsItsValuesAndFormulaCells) {
  constexpr std::int32_t kRows = 70000;  // two columns: 140,000 cells
  // Column B holds the row number and column C its negative, so a value read from the wrong row or
  // column shows at once.
  for (std::int32_t row = 1; row <= kRows; ++row) {
    host.number(1, 1, row, 2, row);
    host.number(1, 1, row, 3, -row);
  }
  host.cells[{1, 1, 5, 2}].formula = L"=2+3";
  // The second formula sits in C70000, the very last cell, so a read of the formulas that stops
  // early would miss it.
  host.cells[{1, 1, kRows, 3}].formula = L"=0-70000";
  Symbol* before = resolve(L"b1:c70000");
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(listLength(*before), 2);
  Value scratch(&context);
  EXPECT_EQ(before->value.array->read(4, 0, scratch).number, 5);
  EXPECT_EQ(before->value.array->read(kRows - 1, 1, scratch).number, -kRows);
  // Index 35000 is row 35001, so column C holds -35001. This checks the middle of the grid as well
  // as its ends.
  EXPECT_EQ(before->value.array->read(kRows / 2, 1, scratch).number, -(kRows / 2 + 1));

  host.number(1, 1, 9, 2, 90).formula = L"=90";
  Symbol* after = model().resolveReference(0, 1, L"b1:c70000", nullptr, L"#2");
  ASSERT_NE(after, nullptr);
  ASSERT_NE(after, before);
  // B9 joins B5 and C70000, which makes three formula cells.
  EXPECT_EQ(listLength(*after), 3);
  EXPECT_EQ(after->value.array->read(8, 0, scratch).number, 90);
  EXPECT_EQ(after->value.array->read(kRows - 2, 0, scratch).number, kRows - 1);
}

TEST_F(WorkbookLinkResolutionTest, ArrayBlocksAndSpillsAreTheirOwnSymbols) {
  // Both cells of D1:D2 carry the same block and the same array formula, as the cells of one array
  // formula do.
  for (std::int32_t row = 1; row <= 2; ++row) {
    InMemoryWorkbookHost::Cell& cell = host.number(1, 1, row, 4, row);
    cell.hasArrayBlock = true;
    cell.arrayBlock = InMemoryWorkbookHost::rect(1, 1, 1, 4, 2, 4);
    cell.formula = L"=ROW(A1:A2)";
    cell.arrayFormula = L"{=ROW(A1:A2)}";
  }
  Symbol* d1 = resolve(L"d1");
  ASSERT_NE(d1, nullptr);
  // Reading D1 alone also makes a symbol for the whole block. The block holds the array formula in
  // its braces, and D1 refers to it through the one entry in its list.
  Symbol* block = context.symbolTable->find(L"s1!d1:d2");
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->definition->formulaText, L"{=ROW(A1:A2)}");
  EXPECT_EQ(block->definition->arrayFormula, 1);
  EXPECT_EQ(listLength(*d1), 1);

  host.number(1, 1, 1, 6, 1).formula = L"=SEQUENCE(2)";
  InMemoryWorkbookHost::Cell& spilled = host.number(1, 1, 2, 6, 2);
  spilled.hasSpill = true;
  // F2 is filled by the formula in F1, and the anchor names F1. F2 must therefore get no formula
  // of its own, while F1 gets a symbol with the formula even though it was not asked for.
  spilled.spillAnchor = InMemoryWorkbookHost::rect(1, 1, 1, 6, 1, 6);
  Symbol* f2 = resolve(L"f2");
  ASSERT_NE(f2, nullptr);
  EXPECT_FALSE(f2->definition && f2->definition->formulaText);
  Symbol* anchor = context.symbolTable->find(L"s1!f1");
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->definition->formulaText, L"=SEQUENCE(2)");
}

TEST_F(WorkbookLinkResolutionTest, SheetAndBookIndexesAreChecked) {
  // The book has three sheets, so index 9 fails before the name matters, and the detail text says
  // which index was wrong.
  EXPECT_EQ(resolve(L"rate", 9), nullptr);
  EXPECT_EQ(context.errorCode, kErrorHostAccess);
  EXPECT_EQ(context.errorDetail->detail, L"Worksheet Index !");
}

TEST_F(WorkbookLinkResolutionTest, MultiAreaRangesAreRefused) {
  // The host can locate this name and gives one rectangle for it, but also marks it as having
  // several areas. The mark must win, or the symbol would cover the first area alone.
  host.locatable[L"twoareas"] = InMemoryWorkbookHost::rect(1, 1, 1, 1, 2, 2);
  host.multiArea.insert(L"twoareas");
  EXPECT_EQ(resolve(L"twoareas", 0), nullptr);
  EXPECT_EQ(context.errorCode, kErrorMultiAreaRange);
}

TEST_F(WorkbookLinkResolutionTest, ExternalWorkbooksNeedTheOption) {
  EXPECT_EQ(resolve(L"[Other.xlsx]Sheet1!B2"), nullptr);
  EXPECT_EQ(context.errorCode, kErrorExternalWorkbook);
  // The refusal leaves one diagnostic, and the host must not have been asked to open the book at
  // all.
  EXPECT_EQ(context.diagnostics->count, 1);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), L"openWorkbook Other.xlsx"), 0);
}

TEST_F(WorkbookLinkResolutionTest, AnOpenExternalWorkbookIsReadByItsText) {
  context.allowExternalWorkbooks = true;
  host.openable.insert(L"Other.xlsx");
  host.number(2, 1, 2, 2, 11);
  // Books by index is not set here, so the host locates the whole text and the symbol is named by
  // that text. With the option on, the name would be built from book and sheet numbers, as a later
  // test shows.
  host.locatable[L"[Other.xlsx]Sheet1!B2"] = InMemoryWorkbookHost::rect(2, 1, 2, 2, 2, 2);
  Symbol* s = resolve(L"[Other.xlsx]Sheet1!B2");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, L"[Other.xlsx]Sheet1!B2");
  EXPECT_EQ(s->value.number, 11);
}

TEST_F(WorkbookLinkResolutionTest, UnknownNamesAreErrorsOrTheNameErrorSymbol) {
  EXPECT_EQ(resolve(L"nothere"), nullptr);
  EXPECT_EQ(context.errorCode, kErrorUnknownName);
  // The first failure leaves its code in the context. It is cleared so that the second call starts
  // without an error.
  context.clearError(-1);
  // With this option an unknown name gives one shared symbol whose value is the #NAME? error, in
  // place of null.
  context.unresolvedNamesAsNameError = true;
  Symbol* name = resolve(L"nothere");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->name, L"#name?");
  EXPECT_EQ(errorValueFromNumber(name->value.number), errorvalue::name);
}

TEST_F(WorkbookLinkResolutionTest, DefinedNamesBecomeFormulasOrEvaluatedValues) {
  // Three definitions tell when the prefixes are removed. The one that calls LAMBDA in capitals
  // loses _xlfn. and _xlpm., while the one with XLOOKUP and the one with LaMbDa in mixed case come
  // back as they were written.
  host.books[1].names[L"addone"] = L"=_xlfn.LAMBDA(_xlpm.x,_xlpm.x+1)";
  host.books[1].names[L"find"] = L"=_xlfn.XLOOKUP(a,b,c)";
  host.books[1].names[L"odd"] = L"=LaMbDa(_xlpm.x,_xlpm.x)";
  std::wstring formula;
  ASSERT_TRUE(context.workbook->definedNameFormula(0, 0, L"addone", formula));
  EXPECT_EQ(formula, L"=LAMBDA(x,x+1)");
  ASSERT_TRUE(model().readNameFormula(0, 0, L"Sales!find", formula));
  EXPECT_EQ(formula, L"=_xlfn.XLOOKUP(a,b,c)");
  ASSERT_TRUE(model().readNameFormula(0, 0, L"odd", formula));
  EXPECT_EQ(formula, L"=LaMbDa(_xlpm.x,_xlpm.x)");

  Symbol* addone = resolve(L"addone");
  ASSERT_NE(addone, nullptr);
  // A name that is defined as a formula gives a symbol with that formula, marked volatile, and not
  // an evaluated value.
  EXPECT_EQ(addone->definition->formulaText, L"=LAMBDA(x,x+1)");
  EXPECT_EQ(addone->definition->isVolatile, 1);

  InMemoryWorkbookHost::Cell evaluated;
  evaluated.type = InlineCell::Type::number;
  evaluated.number = 0.25;
  // The model puts the quoted sheet name before a name it has the host evaluate, so for sheet 2
  // the host is asked for 'Data'!rate. With sheet 0 the bare name is asked, as for blank below.
  host.evaluations[L"'Data'!rate"] = evaluated;
  Symbol* rate = resolve(L"rate", 2);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(rate->value.number, 0.25);
  EXPECT_FALSE(rate->definition && rate->definition->formulaText);
  host.evaluations[L"blank"] = InMemoryWorkbookHost::Cell{};
  EXPECT_EQ(resolve(L"blank", 0), nullptr);  // an empty evaluation finds nothing
}

TEST_F(WorkbookLinkResolutionTest, StructuredReferencesAreCachedUnlessRowBound) {
  addTable(L"Sales", 1, L"Amount");
  host.number(1, 1, 2, 2, 5);
  // The formula stands in I4, so row 4 is the row that the @ item refers to.
  formulaAt(1, 4, 9, L"=SUM(sales[amount])");
  Symbol* first = resolve(L"sales[amount]");
  ASSERT_NE(first, nullptr);
  // A table column resolves to its data cells without the header, and the symbol is named after
  // those cells, not after the table.
  EXPECT_EQ(first->name, L"s1!b2:b10");
  const std::size_t calls = callCount();
  bool found = false;
  EXPECT_EQ(resolve(L"sales[amount]", 1, &found), first);
  EXPECT_TRUE(found);
  EXPECT_EQ(callCount(), calls);  // answered from the alias tree
  // The @ form depends on the current cell's row: from I4 it means B4, and from another row it
  // would mean another cell. Its answer must not be remembered under the text.
  Symbol* row = resolve(L"sales[@amount]");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->name, L"s1!b4");
  resolve(L"sales[@amount]");
  EXPECT_GT(callCount(), calls + 1);  // asked again
}

TEST_F(WorkbookLinkResolutionTest, AStructuredItemMatchingNothingIsAnUnknownName) {
  // The table exists but has no column Q. The failure is the same as for a name nobody defined.
  addTable(L"T", 1, L"Y");
  formulaAt(1, 4, 9, L"=SUM(T[Q])");
  EXPECT_EQ(resolve(L"t[q]"), nullptr);
  EXPECT_EQ(context.errorCode, kErrorUnknownName);
}

TEST_F(WorkbookLinkResolutionTest, RewriteModeTwoWritesStructuredReferencesAsCells) {
  context.formulaRewriteMode = 2;
  addTable(L"Table1", 1, L"Col");
  // The formula cell A12 is on the table's own sheet, so the cells are written without a sheet
  // part. The text resolved is in lower case and the formula is not, so the replacement has to
  // ignore case.
  Symbol& current = formulaAt(1, 12, 1, L"=SUM(Table1[Col])");
  ASSERT_NE(resolve(L"table1[col]"), nullptr);
  EXPECT_EQ(current.definition->formulaText, L"=SUM(B2:B10)");

  addTable(L"Table2", 2, L"Col");
  // This table is on Data while the formula is on Sales, so the quoted sheet name has to be
  // written, or the cells would mean those of Sales.
  Symbol& other = formulaAt(1, 13, 1, L"=SUM(Table2[Col])");
  ASSERT_NE(resolve(L"table2[col]"), nullptr);
  EXPECT_EQ(other.definition->formulaText, L"=SUM('Data'!B2:B10)");
}

TEST_F(WorkbookLinkResolutionTest, ParsesReferencesOfKnownSheetsOnly) {
  CellLocation l;
  ASSERT_TRUE(model().parseReference(0, L"'Data'!B2:C3", l, true));
  // The sheet in the text replaces any default, while book 0 stays 0 and is not turned into the
  // active book's index.
  EXPECT_EQ(l.sheet, 2);
  EXPECT_EQ(l.book, 0);
  // Neither a sheet the book lacks nor a book without a record may pass as a plain cell reference.
  EXPECT_FALSE(model().parseReference(0, L"Other!B2", l, true));
  EXPECT_FALSE(model().parseReference(5, L"B2", l, true));
  host.locatable[L"Data!total"] = InMemoryWorkbookHost::rect(1, 2, 4, 4, 4, 4);
  // A text that is no cell reference is located by the host. If the host does not know it either,
  // the error is an unknown name.
  ASSERT_TRUE(model().locateText(0, L"Data!total", l));
  EXPECT_EQ(l.row, 4);
  EXPECT_FALSE(model().locateText(0, L"nowhere", l));
  EXPECT_EQ(context.errorCode, kErrorUnknownName);
}

// With external workbooks allowed, a book the host opens is loaded with its
// sheets under the next index, and with books by index its cells are read
// like those of the active book.
TEST_F(WorkbookLinkResolutionTest, AnOpenedBookIsLoadedAndReadByIndex) {
  context.allowExternalWorkbooks = true;
  context.booksByIndex = true;
  host.openable.insert(L"Other.xlsx");
  // Book 1 is taken by the active book, so the opened one gets index 2. The host's entry and its
  // cells must be under that same number.
  host.books[2].name = L"Other.xlsx";
  host.books[2].sheets = {{L"First"}, {L"Second"}};
  // Position 1 in the host's list is Second, sheet 2 of the model, where the flag is expected
  // after loading.
  host.books[2].sheets[1].flag = 1;
  host.number(2, 2, 2, 2, 11);
  CellLocation l;
  ASSERT_TRUE(model().parseReference(0, L"[Other.xlsx]Second!B2", l, true));
  EXPECT_EQ(l.book, 2);
  EXPECT_EQ(l.sheet, 2);
  const WorkbookRecord* other = model().findBook(2);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->sheetCount(), 2);
  EXPECT_EQ(model().sheetHostFlag(2, 2, -1), 1);
  EXPECT_FALSE(other->sheet(1)->usedRange.isValid());  // only the active book's are read

  Symbol* s = resolve(L"[Other.xlsx]Second!B2");
  ASSERT_NE(s, nullptr);
  // The name carries the book's index and the sheet's, b2s2, which keeps it apart from B2 of the
  // active book.
  EXPECT_EQ(s->name, L"b2s2!b2");
  EXPECT_EQ(s->value.number, 11);
  EXPECT_EQ(context.diagnostics->count, 0);
}

TEST_F(WorkbookLinkResolutionTest, ACellByItsPositionIsTheSymbolOfItsText) {
  host.number(1, 1, 2, 3, 4).formula = L"=1+3";
  host.number(1, 2, 7, 28, 1.5);
  // It starts as true, so the check below proves that the call writes false for a symbol it has
  // just made.
  bool found = true;
  Symbol* c2 = model().resolveCell(1, 2, 3, &found, nullptr);
  ASSERT_NE(c2, nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(c2->name, L"s1!c2");
  EXPECT_EQ(c2->definition->formulaText, L"=1+3");
  EXPECT_EQ(resolve(L"C2", 1, &found), c2);
  EXPECT_TRUE(found);
  // On another sheet, past the letters Z, and with a suffix of its own.
  Symbol* ab7 = resolve(L"AB7", 2);
  ASSERT_NE(ab7, nullptr);
  // Column 28 is 26 + 2, so its letters are AB. Row 7 and column 28 must lead to the symbol that
  // the text made.
  EXPECT_EQ(model().resolveCell(2, 7, 28, &found, nullptr), ab7);
  EXPECT_TRUE(found);
  EXPECT_EQ(ab7->value.number, 1.5);
  Symbol* part = model().resolveCell(1, 2, 3, &found, L"#2");
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(part->name, L"s1!c2#2");
  // The symbol with the suffix is a second one for the same cell, and the plain text still leads
  // to the first.
  EXPECT_EQ(resolve(L"C2", 1), c2);
}

TEST_F(WorkbookLinkResolutionTest, ACellWhoseTextNamesADefinedNameAreaIsThatName) {
  // A defined name whose area is the cell's (as the host records one that
  // reads like a cell reference) is resolved as that name, by text or by
  // position alike.
  auto area = std::make_unique<CellLocation>();
  ASSERT_TRUE(CWorkbookModel::parseA1(L"B4", *area));
  model().nameAreas.push_back(std::move(area));
  host.books[1].names[L"B4"] = L"=7";
  Symbol* byText = resolve(L"B4");
  // Row 4 and column 2 are B4. If the position skipped the check for a defined name, it would give
  // the cell and the text would give the name.
  ASSERT_NE(byText, nullptr);
  EXPECT_EQ(model().resolveCell(1, 4, 2, nullptr, nullptr), byText);
}

// A cell whose formula the host cannot give is a range failure named by
// the cell's text, given by its text or by its position; where only the
// active sheet's formulas are read, a cell of another sheet is read by its
// value alone.
TEST_F(WorkbookLinkResolutionTest, ACellWhoseFormulaCannotBeReadIsARangeFailureOfItsText) {
  // The cells are B5, B6 and, on Data, AD12, since column 30 is 26 + 4. One is read by position
  // and the other by text, so neither read can rest on what the other left behind.
  host.number(1, 1, 5, 2, 3).formulaUnreadable = true;
  host.number(1, 1, 6, 2, 3).formulaUnreadable = true;
  host.number(1, 2, 12, 30, 4).formulaUnreadable = true;
  for (const bool byPosition : {true, false}) {
    const Symbol* cell =
        byPosition ? model().resolveCell(1, 5, 2, nullptr, nullptr) : resolve(L"B6");
    EXPECT_EQ(cell, nullptr) << byPosition;
    EXPECT_EQ(context.errorCode, kErrorRangeFailure) << byPosition;
    ASSERT_NE(context.errorDetail, nullptr);
    EXPECT_EQ(context.errorDetail->detail, byPosition ? L"B5" : L"B6");
    // Both the code and the detail are reset, so the second pass cannot succeed on the first one's
    // error.
    context.clearError(-1);
    context.errorDetail = std::make_unique<ErrorDetail>();
  }
  // Data is not the active sheet, so its unreadable formula is not asked for and the cell gives
  // its value 4.
  context.activeSheetFormulasOnly = true;
  const Symbol* ad12 = model().resolveCell(2, 12, 30, nullptr, nullptr);
  ASSERT_NE(ad12, nullptr);
  EXPECT_EQ(ad12->value.number, 4);
}

TEST_F(WorkbookLinkResolutionTest, APositionWithoutACellTextIsARangeFailure) {
  // Row 0 and column 0 lie before the first cell, and column 17603 is one past YZZ, so none of
  // them has an A1 text to be named by.
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 17603}}) {
    EXPECT_EQ(model().resolveCell(1, row, column, nullptr, nullptr), nullptr);
    EXPECT_EQ(context.errorCode, kErrorRangeFailure);
    context.clearError(-1);
  }
}
