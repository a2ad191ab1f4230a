/*
 * Exercises the translation between cell positions, reference texts and symbols, and the
 * conversion of texts to numbers, booleans and dates. The fixture builds a context with a symbol
 * table and a namer bound to it; tests then fill the sheet names, defined names and table symbols
 * that resolving consults. Resolving a text finds or creates a symbol and may link it to formula
 * cells, a containing range and a table, and those links are read back in order from the symbol's
 * list. Where the search over symbol ids matters, the id array is rebuilt after the last insertion
 * and before resolving.
 */
#include "kelvomod/runtime/ReferenceNamer.h"

#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/ole/Locale.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::RangeSpec;
using kelvo::test::setRange;

namespace {

class ReferenceNamerTest : public ::testing::Test {
 protected:
  // The symbol table is in place before the namer is created on the context. The table pointer
  // does not own anything: ctx holds the object, so the pointer is good only while ctx keeps that
  // table.
  ReferenceNamerTest() {
    ctx.symbolTable = std::make_unique<SymbolTable>(&ctx);
    table = ctx.symbolTable.get();
    namer = ReferenceNamer::create(&ctx, nullptr, L"{}");
  }

  // Gives the named symbol a fresh location, replacing one it already had. The range is not
  // derived from the name, so the caller must keep the two in step, as with b4 at row 4, column 2.
  Symbol* located(const std::wstring& name, const RangeSpec& range) {
    Symbol* s = table->findOrInsert(name);
    s->value.location = std::make_unique<CellLocation>();
    setRange(*s->value.location, range);
    return s;
  }

  // Keeps the order of the links, so a comparison with the result checks their sequence as well as
  // their membership.
  static std::vector<Symbol*> listed(const Symbol& s) {
    std::vector<Symbol*> out;
    for (auto* n = s.list.head; n; n = n->next) out.push_back(n->symbol);
    return out;
  }

  Context ctx;
  SymbolTable* table;
  ReferenceNamer* namer;
};

}  // namespace

TEST_F(ReferenceNamerTest, CellTextIsTheCanonicalLowerCaseReference) {
  // References to this sheet are written without a prefix, while sheet 2 below gets "s2!".
  namer->currentSheet = 1;
  // Ranges are given as sheet, first row, first column, last row, last column. Column letters
  // count in base 26 without a zero digit: 28 = 26 + 2 gives ab, 702 = 26 * 26 + 26 gives zz, and
  // 703 needs a third letter, aaa.
  const struct {
    RangeSpec range;
    const wchar_t* text;
  } cases[] = {
      {{1, 5, 28, 5, 28}, L"ab5"},
      {{0, 5, 28, 5, 28}, L"ab5"},          // no sheet: no prefix
      {{1, 1, 16384, 1, 16384}, L"xfd1"},   // the last worksheet column
      {{2, 1, 1, 2, 3}, L"s2!a1:c2"},       // another sheet, a range
      {{1, 3, 26, 4, 27}, L"z3:aa4"},
      {{1, 1, 702, 1, 703}, L"zz1:aaa1"},
      {{1, 9, 17602, 9, 17602}, L"yzz9"},   // the last column with letters
      {{1, 1048576, 1, 1048576, 1}, L"a1048576"},
      {{1, 10, 2, 100, 2}, L"b10:b100"},   // zero digits
  };
  for (const auto& c : cases) {
    CellLocation l;
    setRange(l, c.range);
    std::wstring text;
    EXPECT_TRUE(namer->cellText(l, text)) << c.text;
    EXPECT_EQ(text, c.text);
  }
  const RangeSpec failing[] = {
      {1, 1, 17603, 1, 17603},  // its first letter would come after y
      {1, 0, 1, 1, 1},          // no first row
      {1, 1, 0, 1, 1},          // no first column
      {1, 1, -3, 1, 1},
      {1, 1, 1, 2, 17603},      // the last cell has no letters
  };
  for (const auto& f : failing) {
    CellLocation l;
    setRange(l, f);
    // The old content shows that a failure empties the text instead of leaving it as it was.
    std::wstring text = L"old";
    EXPECT_FALSE(namer->cellText(l, text)) << f.column << " " << f.lastColumn;
    EXPECT_TRUE(text.empty());
  }
}

TEST_F(ReferenceNamerTest, TextToValueConvertsByTheExpectedType) {
  // For plain numbers and percentages the kind follows the value, not the spelling: 200% is 2 and
  // becomes an integer, 50% is 0.5 and stays a number. Dates stay numbers although their serials
  // here are whole. The zero type gives integer 0 even for "42", and the types 0 and 6 convert
  // nothing.
  const struct {
    std::int32_t type;
    const wchar_t* text;
    bool converted;
    ValueKind kind;
    double number;
  } cases[] = {
      {texttype::any, L"12.5%", true, kind::number, 0.125},
      {texttype::any, L"50%", true, kind::number, 0.5},
      {texttype::any, L"200%", true, kind::integer, 2},
      {texttype::any, L"7", true, kind::integer, 7},
      {texttype::any, L"-2.25", true, kind::number, -2.25},
      {texttype::any, L"FALSE", true, kind::boolean, 0},
      {texttype::any, L"true%", true, kind::boolean, 1},  // with "%" no date is tried
      {texttype::any, L"2024-02-29", true, kind::number, 45351},
      {texttype::any, L"hello", false, kind::empty, 0},
      {texttype::number, L"1e3", true, kind::integer, 1000},
      {texttype::number, L"5%x", true, kind::number, 0.05},  // everything after "%" is dropped
      {texttype::number, L"TRUE", false, kind::empty, 0},
      {texttype::date, L"10%", false, kind::empty, 0},
      {texttype::date, L"Jan 31 2024", true, kind::number, 45322},
      {texttype::date, L"0", false, kind::empty, 0},  // serials start at 1
      {texttype::boolean, L"TRUE", true, kind::boolean, 1},
      {texttype::boolean, L"yes", false, kind::empty, 0},
      {texttype::zero, L"42", true, kind::integer, 0},
      {0, L"1", false, kind::empty, 0},
      {6, L"1", false, kind::empty, 0},
  };
  // Date serials count days from 1899-12-30 (Python: date(2024, 2, 29) - date(1899, 12, 30)).
  for (const auto& c : cases) {
    // A fresh value per case keeps an earlier result from showing through. The rows that fail
    // expect it still empty with number 0.
    Value v;
    EXPECT_EQ(namer->textToValue(c.type, c.text, v, nullptr), c.converted)
        << c.type << " " << c.text;
    EXPECT_EQ(v.kind, c.kind) << c.type << " " << c.text;
    EXPECT_EQ(v.number, c.number) << c.type << " " << c.text;
  }
  // A text that does not convert is an ordinary outcome and is not counted as an error in the
  // context.
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(ReferenceNamerTest, TheIntegerSwitchZeroesTextsOfCells) {
  CellLocation cell;
  setRange(cell, {1, 1, 1, 1, 1});
  Value v;
  v.setString(L"kept");
  // The switch stays on for both calls below, so the cell argument alone decides between integer 0
  // and boolean TRUE.
  namer->integerSwitch = 1;
  ASSERT_TRUE(namer->textToValue(texttype::boolean, L"TRUE", v, &cell));
  EXPECT_EQ(v.kind, kind::integer);
  EXPECT_EQ(v.number, 0);
  // Without a cell the switch does not apply.
  ASSERT_TRUE(namer->textToValue(texttype::boolean, L"TRUE", v, nullptr));
  EXPECT_EQ(v.kind, kind::boolean);
}

TEST_F(ReferenceNamerTest, AFailedConversionLeavesTheValueAlone) {
  Value v;
  v.setString(L"kept");
  // The text starts with valid digits, so a conversion that stored its result while still reading
  // would leave 12 in the value.
  EXPECT_FALSE(namer->textToValue(texttype::number, L"12abc", v, nullptr));
  EXPECT_EQ(v.kind, kind::text);
  EXPECT_EQ(v.text, L"kept");
}

TEST_F(ReferenceNamerTest, TimesAndDatesWithSlashesConvertFromTexts) {
  // Times: 12:30 is half past twelve, 1:30.5 is 90.5 s; dates by the user's
  // month/day/year order (Python: date(2024, 1, 31) - date(1899, 12, 30)).
  const struct {
    const wchar_t* text;
    double number;
  } cases[] = {{L"12:30", 12.5 / 24}, {L"1:30.5", 90.5 / 86400}, {L"1/31/2024", 45322}};
  for (const auto& c : cases) {
    Value v;
    ASSERT_TRUE(namer->textToValue(texttype::any, c.text, v, nullptr)) << c.text;
    // Times are fractions of a day, such as 12.5 / 24, which have no exact binary form, so the
    // comparison allows a few units of rounding.
    EXPECT_DOUBLE_EQ(v.number, c.number) << c.text;
  }
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST(ReferenceNamerText, NumbersAndBooleansReadStrictly) {
  // The whole text has to be a number. Leading blanks pass but a trailing one does not, and forms
  // that the C library's wcstod accepts, such as "inf", "nan" and "0x10", are refused. 1e999 is
  // too large for a double and gives NaN, not infinity.
  const struct {
    const wchar_t* text;
    double number;  // NaN: not a number
  } numbers[] = {
      {L"1e3", 1000}, {L"12abc", NAN}, {L"  5", 5},  {L"5 ", NAN},  {L"+5", 5},    {L"+-5", NAN},
      {L"-.5", -0.5}, {L"5.", 5},      {L".", NAN},  {L"", NAN},    {L"inf", NAN}, {L"nan", NAN},
      {L"0x10", NAN}, {L"1e999", NAN}, {L"1,000", NAN}, {L"1e", NAN}, {L"2E-2", 0.02},
  };
  for (const auto& n : numbers) {
    const double x = ReferenceNamer::textToNumber(n.text);
    // NaN compares unequal even to itself, so the refused texts need a check of their own.
    if (std::isnan(n.number))
      EXPECT_TRUE(std::isnan(x)) << n.text;
    else
      EXPECT_EQ(x, n.number) << n.text;
  }
  // The result is a double with three outcomes: 1, 0, and NaN for a text that is neither word.
  // This keeps an unreadable text apart from FALSE. Case is ignored, but a leading blank is not
  // skipped.
  EXPECT_EQ(ReferenceNamer::textToBoolean(L"TRUE"), 1);
  EXPECT_EQ(ReferenceNamer::textToBoolean(L"fAlSe"), 0);
  EXPECT_TRUE(std::isnan(ReferenceNamer::textToBoolean(L" true")));
  EXPECT_TRUE(std::isnan(ReferenceNamer::textToBoolean(L"yes")));
}

TEST_F(ReferenceNamerTest, DatesFollowTheUserLocaleAndTheSerialRange) {
  // The user locale lives outside the fixture, so it is saved here and put back at the end;
  // otherwise later tests would read dates day first.
  const platform::ole::Locale saved = platform::ole::userDefaultLocale();
  platform::ole::Locale dayFirst = saved;
  dayFirst.dateOrder = platform::ole::DateOrder::DayMonthYear;
  platform::ole::setUserDefaultLocale(dayFirst);
  EXPECT_EQ(namer->textToDate(L"31 Jan 2024"), 45322);
  EXPECT_TRUE(std::isnan(namer->textToDate(L"31 Jan 10000")));
  // The checks above use EXPECT, which does not leave the test on failure, so this restore is
  // still reached. An ASSERT in between could skip it.
  platform::ole::setUserDefaultLocale(saved);
}

TEST_F(ReferenceNamerTest, IndexedNamesNameArrayElements) {
  // The array's shape decides how many indexes appear. A single row or column needs one, so column
  // 3 of a 1 by 5 array is x[3]; a 4 by 5 array needs both, and a 1 by 1 array keeps the bare
  // name.
  const struct {
    std::int32_t row, column, rows, columns;
    const wchar_t* name;
  } cases[] = {
      {1, 1, 1, 1, L"x"}, {1, 3, 1, 5, L"x[3]"}, {2, 1, 4, 1, L"x[2]"}, {2, 3, 4, 5, L"x[2,3]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReferenceNamer::indexedName(L"x", c.row, c.column, c.rows, c.columns), c.name);
}

TEST_F(ReferenceNamerTest, ResolveIndexedNameSelectsElementsRowsAndColumns) {
  Symbol* x = table->findOrInsert(L"x");
  ASSERT_TRUE(x->value.makeArray(3, 4));
  Symbol* y = table->findOrInsert(L"y");
  y->value.setNumber(1);
  // Index 0 selects the whole extent in its direction. In this 3 by 4 array x[0,2] covers rows 1
  // to 3 of column 2, and x[2,0] covers columns 1 to 4 of row 2. A lone index is a row in column
  // 1, so x[3] is row 3, column 1.
  const struct {
    const wchar_t* text;
    bool found;
    RangeSpec selected;  // sheet 0, flags 1
  } cases[] = {
      {L"x[0,2]", true, {0, 1, 2, 3, 2, 1}},
      {L"x[2,0]", true, {0, 2, 1, 2, 4, 1}},
      {L"x[3,4]", true, {0, 3, 4, 3, 4, 1}},
      {L"x[ 2 , 4 ]", true, {0, 2, 4, 2, 4, 1}},
      {L"x[3]", true, {0, 3, 1, 3, 1, 1}},
      {L"x[0]", true, {0, 1, 1, 3, 1, 1}},
      {L"x[4,1]", false, {}},
      {L"x[1,5]", false, {}},
      {L"x[-1,1]", false, {}},
      {L"x[a,1]", false, {}},
      {L"x[,1]", false, {}},
      {L"x", false, {}},
      {L"x]1[", false, {}},
  };
  for (const auto& c : cases) {
    CellLocation out;
    // Both outputs start with wrong values, so the test sees that they are written in the failing
    // cases too, where the location must come back cleared.
    setRange(out, {9, 9, 9, 9, 9});
    bool notArray = true;
    Symbol* s = namer->resolveIndexedName(c.text, out, notArray);
    EXPECT_EQ(s, c.found ? x : nullptr) << c.text;
    EXPECT_FALSE(notArray) << c.text;
    CellLocation expected;
    if (c.found) setRange(expected, c.selected);
    EXPECT_TRUE(out.equals(expected)) << c.text;
  }
  // notArray separates two kinds of failure. It is true here because y holds a plain number and
  // the other name does not exist; a bad index or malformed brackets, as in the table above,
  // leaves it false.
  for (const wchar_t* text : {L"y[1]", L"missing[1,1]"}) {
    CellLocation out;
    bool notArray = false;
    EXPECT_EQ(namer->resolveIndexedName(text, out, notArray), nullptr);
    EXPECT_TRUE(notArray) << text;
  }
}

TEST_F(ReferenceNamerTest, ErrorValueTexts) {
  const struct {
    ErrorValueCode code;
    const wchar_t* text;
  } cases[] = {
      {errorvalue::null, L"#NULL!"},
      {errorvalue::div0, L"#DIV/0!"},
      {errorvalue::value, L"#VALUE!"},
      {errorvalue::ref, L"#REF!"},
      {errorvalue::name, L"#NAME?"},
      {errorvalue::num, L"#NUM!"},
      {errorvalue::na, L"#N/A"},
      {0xE004002B, L"#CIRC!"},
      {0xE004002C, L"#DYN!"},
      {errorvalue::spill, L"#SPILL!"},
      {errorvalue::field, L"#FIELD!"},
      {errorvalue::calc, L"#CALC!"},
      {0xE0040001, L""},
      {7, L""},
  };
  for (const auto& c : cases) EXPECT_EQ(errorValueText(c.code, false), c.text) << c.code;
  EXPECT_EQ(errorValueText(errorvalue::div0, true), L"\"#DIV/0!\"");
  // Quoting applies even when the code has no text, so the result is two quote characters and not
  // an empty string.
  EXPECT_EQ(errorValueText(0xE0040001, true), L"\"\"");
}

TEST_F(ReferenceNamerTest, AnUnknownSheetMakesTheTextAPlainName) {
  // "Other" is not among the known sheets, so the text cannot be split at the exclamation mark and
  // the whole of it, in its original case, becomes the symbol's name.
  namer->sheetNames = {L"Data"};
  bool found = true;
  Symbol* s = namer->resolveReference(0, L"Other!Total", &found, nullptr, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, L"Other!Total");
  EXPECT_EQ(s->kind, symbolkind::reference);
  EXPECT_NE(s->flags & symbolflag::resolved, 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(s->value.location, nullptr);
  // Resolved once, it comes back unchanged and found.
  EXPECT_EQ(namer->resolveReference(0, L"Other!Total", &found, nullptr, false), s);
  EXPECT_TRUE(found);
  // A suffix belongs to the key; noCreate creates nothing.
  EXPECT_EQ(namer->resolveReference(0, L"Other!Total", &found, L"#", true), nullptr);
  EXPECT_EQ(table->find(L"Other!Total#"), nullptr);
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(ReferenceNamerTest, ADefinedRangeIsLinkedToItsCellsItsContainerAndItsTable) {
  namer->currentSheet = 1;
  // A dynamic-array formula fills A1:B5; the search for a containing range
  // goes in id order and stops at a range equal to the name's own, so the
  // container comes first here.
  Symbol* spill = located(L"spill", {1, 1, 1, 5, 2});
  // The dynamicArray mark on its definition is what sets this range apart as one filled by a
  // formula.
  spill->definition = std::make_unique<CodeBlock>();
  spill->definition->dynamicArray = 1;
  // The defined name covers A1:A3 of sheet 1.
  Symbol* total = located(L"total", {1, 1, 1, 3, 1});
  namer->definedNames[L"wb!total"] = total;
  Symbol* a2 = table->findOrInsert(L"a2");
  // a2 and a3 both lie inside A1:A3, but the missing formula flag keeps a3 out of the links.
  a2->flags = symbolflag::hasFormula;
  table->findOrInsert(L"a3");  // no formula
  Symbol* sales = table->findOrInsert(L"sales");
  // A table's cells are taken from the location of its linked value, not from its own location.
  // This one covers A2:C10 and meets A1:A3 in A2 and A3.
  sales->value.linked = std::make_unique<Value>();
  sales->value.linked->location = std::make_unique<CellLocation>();
  setRange(*sales->value.linked->location, {1, 2, 1, 10, 3});
  namer->tableSymbols = {sales};
  // Runs after the last insertion, so that the search in id order can see all the symbols set up
  // above.
  table->rebuildIdArray();

  bool found = true;
  EXPECT_EQ(namer->resolveReference(0, L"WB!Total", &found, nullptr, false), total);
  // The name was defined beforehand, yet found is false: it tells whether the symbol had already
  // been resolved, which this first call has just done.
  EXPECT_FALSE(found);
  // The order is fixed: formula cells first, then the containing range, then the table.
  EXPECT_EQ(listed(*total), (std::vector<Symbol*>{a2, spill, sales}));
  EXPECT_NE(total->flags & symbolflag::resolved, 0);
  EXPECT_EQ(namer->resolveReference(0, L"wb!TOTAL", &found, nullptr, false), total);
  EXPECT_TRUE(found);
  // Resolving again must not append the same links a second time.
  EXPECT_EQ(listed(*total).size(), 3u);
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(ReferenceNamerTest, FormulaCellsOfALargeRangeAreFoundThroughTheSymbols) {
  // A range of more cells than the table has symbols is not walked cell by
  // cell; the result must be the same as for the cell walk.
  auto linkedCells = [](std::int32_t fillers) {
    // This local context hides the fixture's, so the symbols of one run do not change the count
    // that decides the path in the next.
    Context ctx;
    ctx.symbolTable = std::make_unique<SymbolTable>(&ctx);
    SymbolTable& t = *ctx.symbolTable;
    ReferenceNamer* namer = ReferenceNamer::create(&ctx, nullptr, L"");
    namer->currentSheet = 1;
    // The fillers have no location and cannot be linked; they just raise the symbol count past the
    // 200 cells of the range.
    for (std::int32_t i = 0; i < fillers; ++i) t.findOrInsert(L"filler" + std::to_wstring(i));
    auto cell = [&](const wchar_t* name, RangeSpec where, bool formula) {
      Symbol* s = t.findOrInsert(name);
      s->value.location = std::make_unique<CellLocation>();
      setRange(*s->value.location, where);
      if (formula) s->flags = symbolflag::hasFormula;
    };
    // The insertion order c5, b7, j1 differs on purpose from the expected j1, c5, b7, which goes
    // by rows 1, 5 and 7. Listing the symbols in the order they were created would fail.
    cell(L"c5", {1, 5, 3, 5, 3}, true);
    cell(L"b7", {1, 7, 2, 7, 2}, true);
    cell(L"j1", {1, 1, 10, 1, 10}, true);
    cell(L"d9", {1, 9, 4, 9, 4}, false);   // no formula
    cell(L"k2", {1, 2, 11, 2, 11}, true);  // outside the range
    Symbol* area = t.findOrInsert(L"area");
    area->value.location = std::make_unique<CellLocation>();
    setRange(*area->value.location, {1, 1, 1, 20, 10});  // 200 cells
    namer->definedNames[L"wb!area"] = area;
    t.rebuildIdArray();
    namer->resolveReference(0, L"wb!area", nullptr, nullptr, false);
    // Names are copied out as strings because the symbols belong to the local context, which ends
    // with this call.
    std::vector<std::wstring> names;
    for (auto* n = area->list.head; n; n = n->next) names.push_back(n->symbol->name.str());
    return names;
  };
  const std::vector<std::wstring> rowByRow{L"j1", L"c5", L"b7"};
  EXPECT_EQ(linkedCells(0), rowByRow);    // 6 symbols: visited through the symbols
  EXPECT_EQ(linkedCells(300), rowByRow);  // 306 symbols: walked cell by cell
}

TEST_F(ReferenceNamerTest, DefinedNamesComeBeforeFunctionNames) {
  Symbol* function = table->findOrInsert(L"wb!sum");
  function->kind = symbolkind::function;
  Symbol* defined = table->findOrInsert(L"defined");
  namer->definedNames[L"wb!sum"] = defined;
  // Both a function symbol and a defined name answer to this text; the defined name wins and the
  // function symbol keeps its kind.
  EXPECT_EQ(namer->resolveReference(0, L"wb!sum", nullptr, nullptr, false), defined);
  EXPECT_EQ(function->kind, symbolkind::function);
  EXPECT_EQ(namer->findDefinedName(L"WB!Sum"), defined);
  EXPECT_EQ(namer->findDefinedName(nullptr), nullptr);
}

TEST_F(ReferenceNamerTest, ASheetHintQualifiesADefinedName) {
  namer->sheetNames = {L"Data", L"My Sheet"};
  namer->currentSheet = 1;
  Symbol* local = table->findOrInsert(L"local rate");
  Symbol* global = table->findOrInsert(L"global rate");
  // The keys are in lower case, and a sheet name containing a blank stands in quotes.
  namer->definedNames[L"'my sheet'!rate"] = local;
  namer->definedNames[L"rate"] = global;
  // Sheets count from 1, so hint 2 means "My Sheet" and finds the qualified key. No qualified key
  // exists for sheet 1, so hint 1 ends at the plain name.
  EXPECT_EQ(namer->resolveReference(2, L"rate", nullptr, nullptr, true), local);
  EXPECT_EQ(namer->resolveReference(1, L"rate", nullptr, nullptr, true), global);
  EXPECT_EQ(ctx.errorCount, 0);
}

TEST_F(ReferenceNamerTest, ResolveNameFindsOrCreates) {
  bool found = true;
  Symbol* s = namer->resolveName(L"Other!x", &found);
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(found);
  EXPECT_EQ(s->kind, symbolkind::reference);
  EXPECT_EQ(s->flags, 0);  // no links, not marked resolved
  EXPECT_EQ(namer->resolveName(L"Other!x", &found), s);
  // Here found turns true as soon as the symbol exists; the resolved mark is not needed.
  EXPECT_TRUE(found);
}

// Every way of writing a cell names the symbol of its canonical text, on the
// current sheet as it is and on another sheet qualified by that sheet.
TEST_F(ReferenceNamerTest, CellTextsNameTheSymbolOfTheirCanonicalText) {
  namer->sheetNames = {L"Data", L"Plan"};
  namer->currentSheet = 1;
  struct Case {
    std::wstring text;
    std::int32_t sheetHint;
    std::wstring key;
  };
  // Dollar signs, leading zeros, capitals and the current sheet's name all drop out of the key.
  // The last three texts are no cells, for row 0, four letters and column 16385, and so keep their
  // own text.
  const Case cases[] = {
      {L"c123", 0, L"c123"},     {L"C123", 0, L"c123"},      {L"$c$123", 0, L"c123"},
      {L"c0123", 0, L"c123"},    {L"Data!c123", 0, L"c123"}, {L"Plan!c123", 0, L"s2!c123"},
      {L"c123", 2, L"s2!c123"},  {L"aa10:ab12", 0, L"aa10:ab12"}, {L"xfd1", 0, L"xfd1"},
      {L"c0", 0, L"c0"},         {L"abcd1", 0, L"abcd1"},    {L"xfe1", 0, L"xfe1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool found = false;
    Symbol* resolved = namer->resolveReference(c.sheetHint, c.text, &found, nullptr, false);
    ASSERT_NE(resolved, nullptr);
    EXPECT_EQ(resolved->name, c.key);
    // resolveName takes no sheet hint, so it can be compared only for the cases without one.
    if (c.sheetHint == 0) {
      EXPECT_EQ(namer->resolveName(c.text, &found)->name, c.key);
    }
  }
}

TEST_F(ReferenceNamerTest, FindTableForLinksTheFirstOverlappingTableOnce) {
  Symbol* sales = table->findOrInsert(L"sales");
  sales->value.linked = std::make_unique<Value>();
  sales->value.linked->location = std::make_unique<CellLocation>();
  setRange(*sales->value.linked->location, {1, 2, 1, 10, 3});
  // Placed first in the list without any range, it shows that such a table is passed over and does
  // not end the search.
  Symbol* noRange = table->findOrInsert(L"norange");
  namer->tableSymbols = {noRange, sales};

  Symbol* cell = located(L"b4", {1, 4, 2, 4, 2});
  EXPECT_EQ(namer->findTableFor(cell), sales);
  EXPECT_EQ(namer->findTableFor(cell), sales);
  // Two calls leave one link, so the lookup can be repeated without growing the list.
  EXPECT_EQ(listed(*cell), std::vector<Symbol*>{sales});

  Symbol* outside = located(L"e4", {1, 4, 5, 4, 5});
  EXPECT_EQ(namer->findTableFor(outside), nullptr);
  cell->flags = symbolflag::hasFormula;
  // A cell with a formula gets no table, even though this one was linked to sales a moment ago.
  EXPECT_EQ(namer->findTableFor(cell), nullptr);
  EXPECT_EQ(namer->findTableFor(table->findOrInsert(L"unlocated")), nullptr);
  // A table is not linked to itself.
  sales->value.location = std::make_unique<CellLocation>();
  setRange(*sales->value.location, {1, 2, 1, 10, 3});
  EXPECT_EQ(namer->findTableFor(sales), sales);
  EXPECT_EQ(sales->list.head, nullptr);
}
