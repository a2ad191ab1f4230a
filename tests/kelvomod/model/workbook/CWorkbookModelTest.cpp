/*
 * Checks the parts of the workbook model that need no host: looking up books and sheets, parsing
 * and writing references, converting texts and host cells to values, trimming ranges and resolving
 * table references. The model gets a null host and works from records the fixture fills in by
 * hand. Many of the functions are static and take all they need as arguments. The others depend on
 * fields such as the active book, the language code and the application version, which the tests
 * change between calls to see the answer change.
 */
#include "kelvomod/model/workbook/CWorkbookModel.h"

#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Value.h"
#include "platform/ole/Locale.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using kelvo::test::setRange;

namespace {

// A model of one active book (index 1) with the sheets Sales and Data.
class WorkbookModelTextsTest : public ::testing::Test {
 protected:
  // The null host means that a function under test here must answer from the model's own records.
  WorkbookModelTextsTest() : model(&context, nullptr) {
    model.activeBook = 1;
    model.activeSheet = 1;
    WorkbookRecord& book = model.addBook(1, L"Book1.xlsx");
    // Slot 0 stays null, since sheets are found by an index that starts at 1.
    book.sheets.resize(3);
    for (std::int32_t i = 1; i <= 2; ++i) {
      book.sheets[static_cast<std::size_t>(i)] = std::make_unique<SheetRecord>();
      book.sheets[static_cast<std::size_t>(i)]->index = static_cast<std::uint8_t>(i);
      book.sheets[static_cast<std::size_t>(i)]->name = i == 1 ? L"Sales" : L"Data";
    }
  }

  Context context;
  CWorkbookModel model;
};

// Ignores the result flag: a location that has no A1 text gives an empty string, which fails the
// comparison that uses it.
std::wstring modelA1Text(const CellLocation& l) {
  std::wstring text;
  formatA1Reference(l, text, false, true);
  return text;
}

}  // namespace

TEST_F(WorkbookModelTextsTest, BooksAndSheetsByIndexAndName) {
  // Index 0 stands for the active book, and names of books and sheets match without regard to
  // case.
  EXPECT_EQ(model.findBook(0), model.findBook(1));
  EXPECT_EQ(model.findBook(2), nullptr);
  EXPECT_TRUE(model.hasBook(L"BOOK1.XLSX"));
  EXPECT_EQ(model.sheetCount(0), 2);
  EXPECT_EQ(model.sheetCount(5), 0);
  std::int32_t index = 0;
  ASSERT_TRUE(model.findSheet(0, L"data", index));
  EXPECT_EQ(index, 2);
  std::wstring name;
  ASSERT_TRUE(model.sheetName(0, 0, name));
  EXPECT_EQ(name, L"Sales");  // the active sheet
  EXPECT_FALSE(model.sheetName(0, 3, name));
  EXPECT_EQ(model.sheetHostFlag(0, 9, -1), 0);
}

TEST_F(WorkbookModelTextsTest, ErrorReportsNameTheCellOnItsSheet) {
  CellLocation l;
  setRange(l, {2, 5, 3, 5, 3});
  std::wstring text;
  ASSERT_TRUE(model.locationText(&l, true, true, false, text));
  EXPECT_EQ(text, L"'Data'!C5");
  // locationText refuses an output string that already holds text, so the test has to empty it
  // before each call that should succeed.
  text.clear();
  ASSERT_TRUE(model.locationText(&l, false, false, true, text));
  // The leading character is 5, one more than the four characters of R5C3.
  EXPECT_EQ(text, std::wstring(1, wchar_t{5}) + L"R5C3");  // its length first
  EXPECT_FALSE(model.locationText(&l, true, true, false, text));  // out already set
  text.clear();
  l.book = 7;
  EXPECT_FALSE(model.locationText(&l, true, true, false, text));
  EXPECT_FALSE(model.locationText(nullptr, true, true, false, text));
}

TEST_F(WorkbookModelTextsTest, SheetPartsAreRequotedOnlyWithInnerQuotes) {
  // An inner quote is doubled so that the sheet part can be read back. No value means that the
  // text can be used as it is.
  EXPECT_EQ(CWorkbookModel::requoteSheetPart(L"'O'Brien'!A1"), L"'O''Brien'!A1");
  EXPECT_EQ(CWorkbookModel::requoteSheetPart(L"'Sales'!A1"), std::nullopt);
  EXPECT_EQ(CWorkbookModel::requoteSheetPart(L"A1"), std::nullopt);
}

TEST_F(WorkbookModelTextsTest, ParsesA1AndR1C1Texts) {
  CellLocation l;
  ASSERT_TRUE(CWorkbookModel::parseA1(L"Sheet1!$B$2:$D$9", l));
  EXPECT_EQ(modelA1Text(l), L"B2:D9");
  // A whole column is stored as rows 1 to 1048576, not as a special kind of range.
  ASSERT_TRUE(CWorkbookModel::parseA1(L"C:C", l));
  EXPECT_EQ(l.row, 1);
  EXPECT_EQ(l.lastRow, 1048576);
  EXPECT_EQ(l.column, 3);
  // XFE is column 24*676 + 6*26 + 5 = 16385, one past XFD. Parsing stops there, although the
  // writer of A1 texts goes on to YZZ.
  EXPECT_FALSE(CWorkbookModel::parseA1(L"XFE1", l));
  EXPECT_FALSE(CWorkbookModel::parseA1(L"B5:A1", l));
  EXPECT_TRUE(CWorkbookModel::parseR1C1(L"R2C3:R4C5", l));
  // A relative R1C1 part has no fixed cell without a cell to count from, so it is refused.
  EXPECT_FALSE(CWorkbookModel::parseR1C1(L"R[1]C1", l));
}

TEST_F(WorkbookModelTextsTest, RecognisesExternalBooksAndDataTables) {
  EXPECT_TRUE(CWorkbookModel::isExternalBookReference(L"[Other.xlsx]Sheet1!B2"));
  EXPECT_TRUE(CWorkbookModel::isExternalBookReference(L"'C:\\dir\\Book.xlsx'!Name"));
  EXPECT_FALSE(CWorkbookModel::isExternalBookReference(L"Sheet1!B2"));
  // Brackets alone are not enough: without an exclamation mark there is no cell or name after the
  // sheet.
  EXPECT_FALSE(CWorkbookModel::isExternalBookReference(L"[Other.xlsx]Sheet1"));
  std::wstring path;
  // The name is the path with the brackets, the quotes and the sheet taken out. Where the text has
  // no brackets, all of the quoted part is the path.
  ASSERT_TRUE(CWorkbookModel::externalBookName(L"'C:\\dir\\[Other.xlsx]Sheet1'!B2", path));
  EXPECT_EQ(path, L"C:\\dir\\Other.xlsx");
  ASSERT_TRUE(CWorkbookModel::externalBookName(L"'C:\\dir\\Book.xlsx'!Name", path));
  EXPECT_EQ(path, L"C:\\dir\\Book.xlsx");
  EXPECT_FALSE(CWorkbookModel::externalBookName(L"Sheet1!B2", path));

  EXPECT_TRUE(model.isDataTableFormula(L"=TABLE(B1,)"));
  EXPECT_FALSE(model.isDataTableFormula(L"=MEHRFACHOPERATION(B1;)"));
  model.languageCode = 7;
  EXPECT_TRUE(model.isDataTableFormula(L"=MEHRFACHOPERATION(B1;)"));
  EXPECT_FALSE(model.isDataTableFormula(L"=SUM(B1)"));
}

// Every language's name of a data table's TABLE: the formula that calls it
// is a data table's in that language alone, and may call a data table in
// any; a formula that names no such function may not.
TEST_F(WorkbookModelTextsTest, AFormulaThatCallsADataTableInAnyLanguageMayCallOne) {
  const std::pair<std::int32_t, const wchar_t*> names[] = {
      {0, L"TABLE("},         {5, L"TABELOVAT("}, {6, L"TABEL("},      {19, L"TABEL("},
      {7, L"MEHRFACHOPERATION("}, {10, L"TABLA("},  {11, L"TAULUKKO("}, {16, L"TABELLA("},
      {20, L"TABELL("},       {21, L"TABELA("},   {22, L"TABELA("},    {29, L"SKAPA.TABELL("},
      {31, L"TABLO("}};
  for (const auto& [language, name] : names) {
    const std::wstring formula = L"=1+" + std::wstring(name) + L"B1;C1)";
    model.languageCode = language;
    EXPECT_TRUE(model.isDataTableFormula(formula)) << formula;
    EXPECT_TRUE(CWorkbookModel::mayCallDataTable(formula)) << formula;
    // Any language with a different name for the function will do: 11 in general, and 7 when 11 is
    // the one under test.
    model.languageCode = language == 11 ? 7 : 11;
    if (language != 0) {
      EXPECT_FALSE(model.isDataTableFormula(formula)) << formula;
    }
  }
  // These come close without a match: T1 starts like a table name, and MEHR( is only the beginning
  // of the longer German one.
  for (const wchar_t* formula : {L"=SUM(B1:B3)", L"=A1*2", L"=MOD(T1,3)", L"=MEHR(1)", L""})
    EXPECT_FALSE(CWorkbookModel::mayCallDataTable(formula)) << formula;
}

TEST_F(WorkbookModelTextsTest, FormulaTextsStartWithAnEqualSign) {
  EXPECT_TRUE(CWorkbookModel::isFormulaText(L"  =A1+1", nullptr));
  EXPECT_FALSE(CWorkbookModel::isFormulaText(L"= ", nullptr));
  EXPECT_FALSE(CWorkbookModel::isFormulaText(L"A1", nullptr));
  // A cell's value equal to its formula text, ignoring case, shows that the cell holds plain text
  // starting with an equal sign. One different letter makes it a formula again.
  const std::wstring value = L"=ABC";
  EXPECT_FALSE(CWorkbookModel::isFormulaText(L"=abc", &value));  // a text value, no formula
  EXPECT_TRUE(CWorkbookModel::isFormulaText(L"=abd", &value));
}

TEST_F(WorkbookModelTextsTest, TextsConvertByTheExpectedType) {
  Value v(&context);
  // Type 5 lets the text decide the kind: a percentage becomes a number, a whole number an
  // integer, and TRUE a boolean held as 1.
  ASSERT_TRUE(model.textToValue(5, L"12%", v, nullptr));
  EXPECT_EQ(v.kind, kind::number);
  EXPECT_DOUBLE_EQ(v.number, 0.12);
  ASSERT_TRUE(model.textToValue(5, L"4", v, nullptr));
  EXPECT_EQ(v.kind, kind::integer);
  EXPECT_EQ(v.number, 4);
  ASSERT_TRUE(model.textToValue(5, L"TRUE", v, nullptr));
  EXPECT_EQ(v.kind, kind::boolean);
  EXPECT_EQ(v.number, 1);
  // 1 minute 30.5 seconds, whatever the type.
  for (std::int32_t type : {1, 2, 3, 4, 5}) {
    ASSERT_TRUE(model.textToValue(type, L"1:30.5", v, nullptr)) << type;
    // A time is a fraction of a day, so it is multiplied by 86400 seconds: 60 + 30.5 = 90.5.
    EXPECT_NEAR(v.number * 86400, 90.5, 1e-6);
  }
  // The 7 is there to show that a refused text leaves the value alone. Type 4 takes no percentage,
  // type 2 does not take yes, and 9 is not a type that converts.
  v.setInteger(7);
  EXPECT_FALSE(model.textToValue(4, L"5%", v, nullptr));
  EXPECT_FALSE(model.textToValue(2, L"yes", v, nullptr));
  EXPECT_FALSE(model.textToValue(9, L"1", v, nullptr));
  EXPECT_EQ(v.number, 7);  // unchanged
  // Type 1 accepts a text that is not a time or a number and gives the integer 0 for it.
  ASSERT_TRUE(model.textToValue(1, L"anything", v, nullptr));
  EXPECT_EQ(v.kind, kind::integer);
  EXPECT_EQ(v.number, 0);
}

TEST_F(WorkbookModelTextsTest, OnAFlaggedSheetEveryTextIsZero) {
  model.findBook(0)->sheet(2)->hostSheetFlag = 1;
  CellLocation cell;
  // The cell is on sheet 2, the flagged one. Without the cell the function could not know the
  // sheet, and 17 would be read as a number.
  setRange(cell, {2, 1, 1, 1, 1});
  Value v(&context);
  ASSERT_TRUE(model.textToValue(3, L"17", v, &cell));
  EXPECT_EQ(v.kind, kind::integer);
  EXPECT_EQ(v.number, 0);
}

TEST_F(WorkbookModelTextsTest, DatesMustFitADayMonthYearOrder) {
  // The locale is shared by the whole process. It is put back before the checks, so a failed check
  // cannot leave it changed for other tests.
  const platform::ole::Locale saved = platform::ole::userDefaultLocale();
  platform::ole::Locale dayFirst;
  dayFirst.dateOrder = platform::ole::DateOrder::DayMonthYear;
  platform::ole::setUserDefaultLocale(dayFirst);
  Value v(&context);
  // In day-first order this would be day 5 of month 13. The text is refused, and its parts are not
  // swapped to make a date.
  const bool monthFirst = model.textToValue(5, L"5/13/2020", v, nullptr);
  const bool dayFirstText = model.textToValue(5, L"13/5/2020", v, nullptr);
  platform::ole::setUserDefaultLocale(saved);
  EXPECT_FALSE(monthFirst);
  EXPECT_TRUE(dayFirstText);
}

TEST_F(WorkbookModelTextsTest, HostCellsBecomeValuesAndReportChanges) {
  Value v(&context);
  InlineCell cell;
  cell.type = InlineCell::Type::error;
  // The low 16 bits of the base are 2000, so adding 7 gives 2007, Excel's number for #DIV/0!.
  cell.number = 0x800A07D0 + 7;  // #DIV/0!
  EXPECT_TRUE(model.cellToValue(cell, v, false));
  EXPECT_EQ(v.kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(v.number), errorvalue::div0);
  // The result tells whether the value changed, so the same cell given twice returns true and then
  // false.
  EXPECT_FALSE(model.cellToValue(cell, v, false));  // the same error again

  const std::wstring text = L"12%";
  cell.type = InlineCell::Type::text;
  cell.text = &text;
  // The last argument asks for texts to be read as numbers. Without it the same cell gives the
  // text 12%, which counts as a change from 0.12.
  EXPECT_TRUE(model.cellToValue(cell, v, true));
  EXPECT_DOUBLE_EQ(v.number, 0.12);
  EXPECT_TRUE(model.cellToValue(cell, v, false));
  EXPECT_EQ(v.text, L"12%");
  EXPECT_FALSE(model.cellToValue(cell, v, false));

  cell.type = InlineCell::Type::missing;
  // A missing cell becomes the #VALUE! error, while an empty one below becomes an empty value.
  EXPECT_TRUE(model.cellToValue(cell, v, false));
  EXPECT_EQ(errorValueFromNumber(v.number), errorvalue::value);
  cell.type = InlineCell::Type::integer;
  cell.number = 3;
  EXPECT_TRUE(model.cellToValue(cell, v, false));
  EXPECT_EQ(v.kind, kind::integer);
  cell.type = InlineCell::Type::empty;
  EXPECT_TRUE(model.cellToValue(cell, v, false));
  EXPECT_EQ(v.kind, kind::empty);
  EXPECT_FALSE(model.cellToValue(cell, v, false));
}

TEST_F(WorkbookModelTextsTest, WholeColumnsAreTrimmedToTheUsedRange) {
  CellLocation column, used;
  setRange(column, {1, 1, 1, 1048576, 1});
  setRange(used, {1, 1, 1, 50, 3});
  // The whole column loses the rows after 50. Its column stays A, although the used range reaches
  // to C.
  ASSERT_TRUE(CWorkbookModel::trimToUsedRange(column, used, false));
  EXPECT_EQ(modelA1Text(column), L"A1:A50");
  CellLocation part;
  setRange(part, {1, 1, 1, 80, 1});
  // A80 is past the used range, but a range that is not a whole column is cut only when the last
  // argument asks for it.
  EXPECT_FALSE(CWorkbookModel::trimToUsedRange(part, used, false));
  ASSERT_TRUE(CWorkbookModel::trimToUsedRange(part, used, true));
  EXPECT_EQ(modelA1Text(part), L"A1:A50");
  CellLocation inside;
  setRange(inside, {1, 2, 2, 3, 3});
  // False means that nothing was cut: B2:C3 already lies inside the used range.
  EXPECT_FALSE(CWorkbookModel::trimToUsedRange(inside, used, true));
}

TEST_F(WorkbookModelTextsTest, StructuredReferencesNeedVersion12) {
  auto table = std::make_unique<TableRecord>();
  table->name = L"Table1";
  setRange(table->range, {2, 1, 2, 10, 2});
  table->columns = {L"Col"};
  table->hasHeaderRow = 1;
  model.findBook(0)->tables.push_back(std::move(table));
  CellLocation cell;
  setRange(cell, {1, 1, 1, 1, 1});
  // The sheet is also an output: it starts at 0 and ends as 2, the sheet of the table.
  std::int32_t sheet = 0;
  model.applicationVersion = 11;
  // Version 11 gives no answer for a table that is there, and the same call succeeds once the
  // version is 16.
  EXPECT_EQ(model.resolveStructuredReference(0, sheet, &cell, L"table1[col]"), std::nullopt);
  model.applicationVersion = 16;
  EXPECT_EQ(model.resolveStructuredReference(0, sheet, &cell, L"table1[col]"), L"'Data'!B2:B10");
  EXPECT_EQ(sheet, 2);
  // The table is found but has no column q, so there is no text to give.
  EXPECT_EQ(model.resolveStructuredReference(0, sheet, &cell, L"table1[q]"), std::nullopt);
  CellLocation inTable;
  setRange(inTable, {2, 3, 2, 3, 2});
  EXPECT_TRUE(model.isInTable(inTable));
}
