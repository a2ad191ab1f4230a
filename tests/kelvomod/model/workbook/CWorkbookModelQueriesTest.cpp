/*
 * Runs the workbook model's queries against an in-memory host that records its calls in a list.
 * The fixture registers one book with one sheet in both the host and the model, and each test then
 * adds the cells or the pivot it needs. Many checks compare the length of the call list before and
 * after a query, which shows whether the answer came from the model's own records or from the
 * host. Others check what is left in place when a query fails.
 */
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "support/CellRange.h"
#include "support/InMemoryWorkbookHost.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using kelvo::test::InMemoryWorkbookHost;
using kelvo::test::setRange;

namespace {

using HostCell = InMemoryWorkbookHost::Cell;

// An empty string gives a cell of type empty, which is how the blank label cells of the pivot
// header are made.
HostCell labelCell(const wchar_t* text) {
  HostCell c;
  c.type = *text ? InlineCell::Type::text : InlineCell::Type::empty;
  c.text = text;
  return c;
}

HostCell numberCell(double x, InlineCell::Type type = InlineCell::Type::number) {
  HostCell c;
  c.type = type;
  c.number = x;
  return c;
}

// The model of one book with sheet Sales over the in-memory host.
class WorkbookQueriesTest : public ::testing::Test {
 protected:
  WorkbookQueriesTest() : model(&context, &host) {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    host.books[1].name = L"Book1.xlsx";
    host.books[1].sheets = {{L"Sales"}};
    model.activeBook = 1;
    model.activeSheet = 1;
    WorkbookRecord& book = model.addBook(1, L"Book1.xlsx");
    // Sheets are looked up by an index that starts at 1, so slot 0 stays null and one sheet needs
    // two slots.
    book.sheets.resize(2);
    book.sheets[1] = std::make_unique<SheetRecord>();
    book.sheets[1]->name = L"Sales";
    book.sheets[1]->index = 1;
  }

  // A pivot on A1:F6 of sheet 1: region (3 items) by quarter (2 items)
  // with a grand-total row and column; a text and an error in its body.
  void addPivot() {
    // The parts must agree in size: one header row and four label rows down the side, and two
    // header rows of three cells across, for a body of four rows by three columns with its totals.
    InMemoryWorkbookHost::Pivot p;
    p.whole = InMemoryWorkbookHost::rect(1, 1, 1, 1, 6, 6);
    p.name = L"PivotTable1";
    p.rowFields = {L"Region"};
    p.rowItems = {{L"East", L"North", L"West"}};
    p.columnFields = {L"Quarter"};
    p.columnItems = {{L"Q1", L"Q2"}};
    p.rowLabels = {{labelCell(L"Row Labels")}, {labelCell(L"East")}, {labelCell(L"North")},
                   {labelCell(L"West")}, {labelCell(L"Grand Total")}};
    p.columnLabels = {{labelCell(L"Column Labels"), labelCell(L""), labelCell(L"")},
                      {labelCell(L"Q1"), labelCell(L"Q2"), labelCell(L"Grand Total")}};
    // The last row and the last column are totals. Without them the body is 3 by 2, the size the
    // loading test expects.
    p.data = {{numberCell(1), numberCell(2, InlineCell::Type::integer), numberCell(3)},
              {labelCell(L"n/a"), numberCell(5), numberCell(5)},
              {numberCell(0x800A07D0 + 7, InlineCell::Type::error), numberCell(8), numberCell(8)},
              {numberCell(9), numberCell(15), numberCell(24)}};
    host.pivots.push_back(p);
  }

  // The model holds pointers to the context and the host, so both are declared before it: members
  // are built in this order and destroyed in reverse.
  Context context;
  InMemoryWorkbookHost host;
  CWorkbookModel model;
};

}  // namespace

TEST_F(WorkbookQueriesTest, AnEmptyPivotListIsWorthLoadingWithoutAsking) {
  CellLocation at;
  setRange(at, {1, 2, 2, 2, 2});
  // The flag starts with the opposite of the expected answer, so the check fails if the call
  // leaves it alone. With no pivots loaded yet the model cannot rule one out, and says so without
  // a host call.
  bool worthLoading = false;
  EXPECT_EQ(model.findPivotTable(at, worthLoading), nullptr);
  EXPECT_TRUE(worthLoading);
  EXPECT_TRUE(host.calls.empty());
  // A location that was never set is not valid, so there is nothing to load and the flag goes back
  // to false.
  CellLocation invalid;
  EXPECT_EQ(model.findPivotTable(invalid, worthLoading), nullptr);
  EXPECT_FALSE(worthLoading);
}

TEST_F(WorkbookQueriesTest, APivotIsLoadedOnceAndFoundByLocationOrName) {
  addPivot();
  CellLocation at;
  setRange(at, {1, 2, 2, 2, 2});
  PivotTable* pivot = model.loadPivotTable(at);
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->name, L"PivotTable1");
  EXPECT_EQ(pivot->dataRows, 3);
  EXPECT_EQ(pivot->dataColumns, 2);
  // Texts and errors of the body count as 0; an integer keeps its number.
  EXPECT_EQ(pivot->data, (std::vector<double>{1, 2, 0, 5, 0, 8}));

  // E5 lies inside A1:F6 but is not the cell the pivot was loaded by. Finding the same pointer
  // with no new host call proves that the lookup goes by the pivot's whole area.
  const std::size_t calls = host.calls.size();
  CellLocation other;
  setRange(other, {1, 5, 5, 5, 5});
  bool worthLoading = false;
  EXPECT_EQ(model.findPivotTable(other, worthLoading), pivot);
  EXPECT_EQ(host.calls.size(), calls);
  EXPECT_TRUE(model.isInPivotTable(other));

  // Where the host names no pivot, nothing is worth loading.
  CellLocation outside;
  setRange(outside, {1, 20, 20, 20, 20});
  EXPECT_EQ(model.findPivotTable(outside, worthLoading), nullptr);
  EXPECT_FALSE(worthLoading);
  EXPECT_FALSE(model.isInPivotTable(outside));
}

TEST_F(WorkbookQueriesTest, AnInconsistentPivotIsNotKept) {
  addPivot();
  // Three column items plus a total would need four columns, while the labels and the data still
  // have three. The load must fail and leave no partial record in the list.
  host.pivots[0].columnItems = {{L"Q1", L"Q2", L"Q3"}};
  CellLocation at;
  setRange(at, {1, 2, 2, 2, 2});
  EXPECT_EQ(model.loadPivotTable(at), nullptr);
  EXPECT_TRUE(model.pivotTables.empty());
}

TEST_F(WorkbookQueriesTest, FormulasOfSeveralRangesFillOneRunningList) {
  host.number(1, 1, 1, 1, 1).formula = L"=SUBTOTAL(9,B1:B3)";
  host.number(1, 1, 3, 2, 1).formula = L"=1";
  RangeList<CellLocation> ranges;
  auto* first = new CellLocation();
  // The ranges are A1:A2 and B1:B3, so the running list has 2 + 3 = 5 entries: A1, A2, B1, B2, B3.
  // The formula of B3 therefore comes last, and cells without a formula give empty texts.
  setRange(*first, {1, 1, 1, 2, 1});
  auto* second = new CellLocation();
  setRange(*second, {1, 1, 2, 3, 2});
  ranges.append(first);
  ranges.append(second);
  std::vector<std::optional<std::wstring>> texts;
  ASSERT_TRUE(model.readFormulasOfRanges(2, ranges, texts));
  // The two locations were made with new and are not deleted by the test itself, so this call
  // comes after the read that uses them.
  ranges.clearOwned();
  EXPECT_EQ(texts, (std::vector<std::optional<std::wstring>>{L"=SUBTOTAL(9,B1:B3)", L"", L"", L"",
                                                             L"=1"}));
  RangeList<CellLocation> none;
  EXPECT_FALSE(model.readFormulasOfRanges(0, none, texts));
}

TEST_F(WorkbookQueriesTest, RowFlagsMustCoverTheRowsExactly) {
  // The key names book 1, sheet 1, row 2, which is the middle one of the three rows asked for.
  host.flaggedRows.insert({1, 1, 2, 0});
  CellLocation rows;
  setRange(rows, {1, 1, 1, 3, 1});
  rows.mask = std::make_unique<CellMask>(&rows);
  ASSERT_TRUE(rows.mask->allocate());
  ASSERT_TRUE(model.readRowFlags(rows));
  EXPECT_EQ(rows.mask->rowFlags, (std::vector<std::uint8_t>{0, 1, 0}));
  // The host now answers with one row more than the range has. The sevens stand for earlier flags
  // and must survive, so the answer has to be checked for size before it is stored.
  host.extraFlagRows = 1;
  rows.mask->rowFlags = {7, 7, 7};
  EXPECT_FALSE(model.readRowFlags(rows));
  EXPECT_EQ(rows.mask->rowFlags, (std::vector<std::uint8_t>{7, 7, 7}));
}

TEST_F(WorkbookQueriesTest, FormulaTextsOfUnknownBooksAreNotAsked) {
  host.number(1, 1, 2, 2, 1).formula = L"=A1*2";
  CellLocation cell;
  setRange(cell, {1, 2, 2, 2, 2});
  std::wstring formula;
  ASSERT_TRUE(model.readFormulaText(cell, formula));
  EXPECT_EQ(formula, L"=A1*2");
  // Book 0 means the active book, which the model knows. Book 4 has no record, so the query fails
  // before it reaches the host.
  cell.book = 4;
  const std::size_t calls = host.calls.size();
  EXPECT_FALSE(model.readFormulaText(cell, formula));
  EXPECT_EQ(host.calls.size(), calls);
}

TEST_F(WorkbookQueriesTest, RefreshingACellSkipsFormulasWithExcludedNames) {
  host.number(1, 1, 3, 3, 4).formula = L"=SUM(INDIRECT(\"A1\"),_xleta.X)";
  Symbol cell(L"s1!c3");
  cell.value.setContext(&context);
  cell.value.location = std::make_unique<CellLocation>();
  setRange(*cell.value.location, {1, 3, 3, 3, 3});
  // INDIRECT is on the excluded list and occurs in the formula, so the refresh reports failure and
  // keeps no formula text, yet the cell's number is still brought up to date.
  EXPECT_FALSE(model.refreshSymbol(cell, L"OFFSET, INDIRECT"));
  EXPECT_FALSE(cell.definition && cell.definition->formulaText);
  EXPECT_EQ(cell.value.number, 4);
  // With INDIRECT no longer excluded the formula is kept, and its _xleta. prefix is dropped from
  // the stored text.
  ASSERT_TRUE(model.refreshSymbol(cell, L"OFFSET"));
  EXPECT_EQ(cell.definition->formulaText, L"=SUM(INDIRECT(\"A1\"),X)");
}

TEST_F(WorkbookQueriesTest, HostEvaluationIsNeverServed) {
  Value result(&context);
  // The refusal comes with an error code set in the context and without a single host call.
  EXPECT_FALSE(model.evaluateInHost(0, 0x8001, 0, nullptr, result));
  EXPECT_EQ(context.errorCode, kErrorSpecialFunction);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(WorkbookQueriesTest, SpillsAreAskedOfTheHostRange) {
  CellLocation cell;
  // The location is F2, row 2 and column 6. The same query gives the other answer once the host
  // cell changes, so the first answer must not be remembered.
  setRange(cell, {1, 2, 6, 2, 6});
  EXPECT_FALSE(model.hasSpill(cell));
  host.number(1, 1, 2, 6, 2).hasSpill = true;
  EXPECT_TRUE(model.hasSpill(cell));
}
