#include "kelvomod/model/workbook/StructuredReference.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/model/workbook/WorkbookRecords.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using kelvo::test::setRange;

namespace {

// Table T on B2:D10 of sheet 1 with a header row (2), a totals row (10) and
// columns X, Y, Z; table U on F2:F8 with a header row and column W.
class StructuredReferenceTest : public ::testing::Test {
 protected:
  StructuredReferenceTest() {
    auto t = std::make_unique<TableRecord>();
    t->name = L"T";
    setRange(t->range, {1, 2, 2, 10, 4});
    t->columns = {L"X", L"Y", L"Z"};
    t->hasHeaderRow = t->hasTotalsRow = 1;
    book.tables.push_back(std::move(t));
    auto u = std::make_unique<TableRecord>();
    u->name = L"U";
    setRange(u->range, {1, 2, 6, 8, 6});
    u->columns = {L"W"};
    u->hasHeaderRow = 1;
    book.tables.push_back(std::move(u));
    setRange(formulaCell, {1, 5, 3, 5, 3});
  }

  // The A1 text of the reference as resolved in the formula cell, "refused"
  // when begin refuses it and "cleared" for a location that is not valid.
  std::wstring resolveText(const std::wstring& text, std::uint32_t language = 0,
                           wchar_t separator = L',') {
    StructuredReference reference;
    if (!reference.begin(text, &formulaCell, book, language, separator)) return L"refused";
    CellLocation out;
    reference.resolve(out);
    if (out.row == 0 && out.column == 0 && out.lastRow == 0 && out.lastColumn == 0)
      return L"cleared";
    if (!out.isValid()) return L"not valid";
    std::wstring a1;
    formatA1Reference(out, a1, false, true);
    return a1;
  }

  WorkbookRecord book;
  CellLocation formulaCell;
};

}  // namespace

TEST_F(StructuredReferenceTest, ItemsSelectRowsAndColumnsOfTheTable) {
  struct Case {
    const wchar_t* text;
    const wchar_t* a1;
  };
  for (const Case& c : {
           Case{L"t[y]", L"C3:C9"},
           Case{L"T[#All]", L"B2:D10"},
           Case{L"T[#Data]", L"B3:D9"},
           Case{L"T[#Headers]", L"B2:D2"},
           Case{L"T[#Totals]", L"B10:D10"},
           Case{L"T[[#Headers],[Y]]", L"C2"},
           Case{L"T[[#Data],[X]:[Z]]", L"B3:D9"},
           Case{L"T[[#Totals],[Y]:[Z]]", L"C10:D10"},
           Case{L"T[@Y]", L"C5"},
           Case{L"T[[#This Row],[Y]]", L"C5"},
           Case{L"[@Y]", L"C5"},  // found by the formula cell's position
           Case{L"U[W]", L"F3:F8"},
           Case{L"T[Y", L"C3:C9"},  // a missing last "]" ends the item at the end
           Case{L"T[[#Headers],[#Totals]]", L"not valid"},
       })
    EXPECT_EQ(resolveText(c.text), c.a1) << c.text;
}

// An item that matches nothing fails the reference instead of leaving the
// whole table (headers and totals included) to the formula.
TEST_F(StructuredReferenceTest, AnItemMatchingNothingClearsTheResult) {
  for (const wchar_t* text : {L"T[Q]", L"U[#Totals]", L"T[#Everything]", L"T[[#Headers],[Q]]"})
    EXPECT_EQ(resolveText(text), L"cleared") << text;
}

TEST_F(StructuredReferenceTest, TheRowMarkTakesTheFormulaRowWhereverItIs) {
  setRange(formulaCell, {1, 12, 8, 12, 8});
  EXPECT_EQ(resolveText(L"T[@Y]"), L"C12");
}

TEST_F(StructuredReferenceTest, QuotedBracketsBelongToTheColumnName) {
  book.tables[0]->columns[2] = L"Price[EUR]";
  EXPECT_EQ(resolveText(L"T[Price'[EUR']]"), L"D3:D9");
}

TEST_F(StructuredReferenceTest, SpanishSpecialItemsAndTheListSeparator) {
  EXPECT_EQ(resolveText(L"T[#esta fila]", 10), L"B5:D5");
  EXPECT_EQ(resolveText(L"T[[#encabezados],[Y]]", 10), L"C2");
  EXPECT_EQ(resolveText(L"T[#Esta fila]", 10), L"cleared");  // exact case only
  EXPECT_EQ(resolveText(L"T[#esta fila]", 7), L"cleared");
  EXPECT_EQ(resolveText(L"T[[#Headers];[Y]]", 0, L';'), L"C2");
}

TEST_F(StructuredReferenceTest, BeginRefusesWhatIsNoStructuredReference) {
  EXPECT_EQ(resolveText(L"Sheet1!T[Y]"), L"refused");
  EXPECT_EQ(resolveText(L"T"), L"refused");
  EXPECT_EQ(resolveText(L"V[Y]"), L"refused");
  EXPECT_EQ(resolveText(L"T[" + std::wstring(8190, L'y') + L"]"), L"refused");
  setRange(formulaCell, {1, 20, 20, 20, 20});
  EXPECT_EQ(resolveText(L"[@Y]"), L"refused");  // outside every table
  StructuredReference reference;
  EXPECT_FALSE(reference.begin(L"T[Y]", nullptr, book, 0, L','));
}
