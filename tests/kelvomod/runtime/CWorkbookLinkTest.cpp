/*
 * Checks the link through which the runtime reaches a workbook model. Without a model, calls
 * answer with false, null or zero; with one attached, they are passed on and its answers come
 * back. A fake model supplies known formulas, symbols and host functions, and the last test
 * attaches the real one.
 */
#include "kelvomod/runtime/CWorkbookLink.h"

#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "support/CellRange.h"
#include "support/FakeWorkbook.h"

#include <gtest/gtest.h>

using namespace kelvo;
using kelvo::test::attachFakeWorkbook;
using kelvo::test::FakeWorkbookModel;
using kelvo::test::setRange;

TEST(CWorkbookLink, WithoutAModelEveryOperationGivesItsNothingAnswer) {
  CWorkbookLink link;
  CellLocation cell;
  // The numbers are the sheet, then the first row and column, then the last row and column: the
  // single cell in row 2, column 3 of sheet 1.
  setRange(cell, {1, 2, 3, 2, 3});
  bool known = false, unresolved = false;
  EXPECT_FALSE(link.lookupHostFunction(L"myfunc", known, unresolved));
  EXPECT_FALSE(known);
  EXPECT_FALSE(unresolved);
  EXPECT_EQ(link.readRangeTable(cell), nullptr);
  // Starts as true so that the false below proves the call wrote it. The texts start as
  // "untouched" for the opposite reason: they must come back unchanged.
  bool found = true;
  EXPECT_EQ(link.findRangeTable(cell, found), nullptr);
  EXPECT_FALSE(found);
  RangeList<CellLocation> ranges;
  std::vector<std::optional<std::wstring>> texts{L"untouched"};
  EXPECT_EQ(link.readRangeTexts(0, ranges, texts), 0);
  EXPECT_EQ(texts, std::vector<std::optional<std::wstring>>{L"untouched"});
  EXPECT_FALSE(link.cellFormulas(cell, texts));
  std::wstring text = L"untouched";
  EXPECT_FALSE(link.cellFormulaText(cell, text));
  EXPECT_FALSE(link.cellName(&cell, text));
  EXPECT_FALSE(link.definedNameFormula(0, 0, L"rate", text));
  EXPECT_EQ(text, L"untouched");
  EXPECT_FALSE(link.readCellFlags(cell));
  bool existed = true;
  EXPECT_EQ(link.resolveReference(0, 1, L"a1", existed, nullptr), nullptr);
  EXPECT_FALSE(existed);
  EXPECT_EQ(link.cellSymbol(0, 1, L"A1"), nullptr);
  Symbol a1(L"a1");
  EXPECT_FALSE(link.refreshSymbol(a1));
  EXPECT_EQ(a1.definition, nullptr);
  EXPECT_FALSE(link.isKnownRange(cell));
  EXPECT_EQ(link.queryRange(cell), 0);
  CellLocation target;
  EXPECT_EQ(link.resolveIndirectName(0, L"b2", target), 0);
  EXPECT_FALSE(link.parseReferenceText(0, L"[Book1]Sheet1!B2", target, true));
  EXPECT_TRUE(target.equals(CellLocation{}));
  Value result;
  EXPECT_FALSE(link.callHostFunction(0x8001, 0, false, nullptr, result));
  EXPECT_EQ(result.kind, kind::empty);
  Symbol s(L"s");
  EXPECT_EQ(link.readSymbolRange(&s, result), 0);
  link.releaseModel();  // nothing to release
}

// A context starts without a link, so code that uses the workbook has to check for null first.
TEST(CWorkbookLink, ADataScienceContextHasNoWorkbook) {
  Context ctx;
  EXPECT_EQ(ctx.workbook, nullptr);
}

TEST(CWorkbookLink, ForwardsToTheAttachedModel) {
  Context ctx;
  FakeWorkbookModel& book = attachFakeWorkbook(ctx);
  CWorkbookLink& link = *ctx.workbook;
  book.applicationVersion = 15.0;
  book.languageCode = 7;
  // The version and language are read directly from the attached model, with no copy in the link
  // that could go stale.
  EXPECT_EQ(link.primaryModel->applicationVersion, 15.0);
  EXPECT_EQ(link.primaryModel->languageCode, 7);

  book.hostFunctions[L"myfunc"] = {true, false};
  // The two flags start as the opposite of what the fake reports, so both must be written.
  bool known = false, unresolved = true;
  EXPECT_TRUE(link.lookupHostFunction(L"myfunc", known, unresolved));
  EXPECT_TRUE(known);
  EXPECT_FALSE(unresolved);

  // The last three key numbers are sheet 1, row 2 and column 3, which match the cell set below.
  book.cellFormulas[{0, 1, 2, 3}] = L"=SUM(A1:A4)";
  CellLocation cell;
  setRange(cell, {1, 2, 3, 2, 3});
  std::wstring text;
  ASSERT_TRUE(link.cellFormulaText(cell, text));
  EXPECT_EQ(text, L"=SUM(A1:A4)");

  Symbol target(L"s1!a1");
  book.references[L"a1"] = {&target, true};
  bool found = false;
  EXPECT_EQ(link.resolveReference(0, 1, L"a1", found, nullptr), &target);
  EXPECT_TRUE(found);

  Symbol c2(L"c2");
  // The symbol needs a location because refreshSymbol finds the formula by it. The definition is
  // null until then and afterwards carries the formula text of row 2, column 3.
  c2.value.location = std::make_unique<CellLocation>();
  setRange(*c2.value.location, {1, 2, 3, 2, 3});
  book.cells[{0, 1, L"C2"}] = &c2;
  EXPECT_EQ(link.cellSymbol(0, 1, L"C2"), &c2);
  // The same name on another sheet is not found, as the sheet is part of the lookup.
  EXPECT_EQ(link.cellSymbol(0, 2, L"C2"), nullptr);
  ASSERT_TRUE(link.refreshSymbol(c2));
  ASSERT_NE(c2.definition, nullptr);
  EXPECT_EQ(c2.definition->formulaText, L"=SUM(A1:A4)");

  // Rows 1 to 2 of column 3 give one entry per cell in row order. Row 1 has no formula, so its
  // entry is nullopt and keeps row 2 in second place.
  CellLocation column;
  setRange(column, {1, 1, 3, 2, 3});
  std::vector<std::optional<std::wstring>> texts;
  ASSERT_TRUE(link.cellFormulas(column, texts));
  EXPECT_EQ(texts, (std::vector<std::optional<std::wstring>>{std::nullopt, L"=SUM(A1:A4)"}));

  link.releaseModel();
  EXPECT_EQ(book.releases, 1);
}

// The workbook model of this system defines no host functions and serves
// no host evaluation, whatever the book holds.
TEST(CWorkbookLink, TheRealModelKnowsNoHostFunctions) {
  Context ctx;
  // The link is created first and the model is then hung on it, with the context passed in so that
  // errors can be recorded there.
  ctx.workbook = std::make_unique<CWorkbookLink>();
  ctx.workbook->linkedModel = std::make_unique<CWorkbookModel>(&ctx, nullptr);
  bool known = false, unresolved = false;
  EXPECT_FALSE(ctx.workbook->lookupHostFunction(L"sum", known, unresolved));
  Value result;
  EXPECT_FALSE(ctx.workbook->callHostFunction(0x8001, 0, false, nullptr, result));
  // The refused call is more than a false result: it also leaves an error in the context, which
  // stops it from passing as an empty answer.
  EXPECT_EQ(ctx.errorCode, kErrorSpecialFunction);
}
