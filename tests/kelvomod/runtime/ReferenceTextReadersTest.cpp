/*
 * Tests the readers that turn reference and time texts into numbers: A1 cells, R1C1 cells, times
 * with one colon, and the check on the order of a date's fields. Both cell readers go through
 * expectRanges, which runs a table of texts through the chosen reader and compares the four
 * coordinates. The last test goes through symbol lookup instead, with names that merely look like
 * cells. The error count of the context is checked after several groups, since a refused text is a
 * normal result.
 */
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "platform/ole/Locale.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

namespace {

class ReferenceTextReadersTest : public ::testing::Test {
 protected:
  ReferenceTextReadersTest() {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    namer = ReferenceNamer::create(&context, nullptr, L"{}");
  }
  Context context;
  ReferenceNamer* namer = nullptr;
};

// Refused texts list zeros for all four coordinates, because a failing reader must leave the
// location cleared.
struct RangeCase {
  const wchar_t* text;
  bool ok;
  std::int32_t row, column, lastRow, lastColumn;
};

void expectRanges(ReferenceNamer& namer, bool a1, std::initializer_list<RangeCase> cases) {
  for (const RangeCase& c : cases) {
    CellLocation l;
    // A leftover row makes a reader that fails without resetting the location visible.
    l.row = 77;
    const bool ok = a1 ? namer.parseA1Cell(c.text, l) : namer.parseR1C1Cell(c.text, l);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(l.row, c.row) << c.text;
    EXPECT_EQ(l.column, c.column) << c.text;
    EXPECT_EQ(l.lastRow, c.lastRow) << c.text;
    EXPECT_EQ(l.lastColumn, c.lastColumn) << c.text;
  }
}

TEST_F(ReferenceTextReadersTest, A1TextsGiveRowsAndColumns) {
  // A whole column spans rows 1 to 1048576 and a whole row spans columns 1 to 16384. XFE1 and
  // A1048577 lie one step past those limits. B5:A1 is refused because its end comes before its
  // start; the corners are not swapped.
  expectRanges(*namer, true,
               {
                   {L"Sheet1!$B$2:$D$9", true, 2, 2, 9, 4},
                   // The end may name the start's sheet again, in any case.
                   {L"Sheet1!B2:sheet1!$D$9", true, 2, 2, 9, 4},
                   {L"'My D'!A1:'My D'!A2", true, 1, 1, 2, 1},
                   {L"Sheet1!B2:Sheet2!D9", false, 0, 0, 0, 0},
                   {L"C:C", true, 1, 3, 1048576, 3},
                   {L"3:3", true, 3, 1, 3, 16384},
                   {L"b2", true, 2, 2, 2, 2},
                   {L"XFD1048576", true, 1048576, 16384, 1048576, 16384},
                   {L"fit1", true, 1, 4310, 1, 4310},  // f=6, i=9, t=20 in base 26
                   {L"a1\x7f", true, 1, 1, 1, 1},
                   {L"aB3:Ac4", true, 3, 28, 4, 29},  // letters in either case
                   {L"@1", false, 0, 0, 0, 0},        // the characters next to the letters
                   {L"[1", false, 0, 0, 0, 0},
                   {L"`1", false, 0, 0, 0, 0},
                   {L"{1", false, 0, 0, 0, 0},
                   {L"XFE1", false, 0, 0, 0, 0},
                   {L"A1048577", false, 0, 0, 0, 0},
                   {L"B5:A1", false, 0, 0, 0, 0},
                   {L"x", false, 0, 0, 0, 0},
                   {L"A0", false, 0, 0, 0, 0},
                   {L"abcd1", false, 0, 0, 0, 0},
                   {L"a1 ", false, 0, 0, 0, 0},
                   {L":", false, 0, 0, 0, 0},
                   {L"", false, 0, 0, 0, 0},
                   {L"my data", false, 0, 0, 0, 0},
               });
  CellLocation l;
  // A row of 300 digits fits no integer type, so it must be refused and not wrap round to some
  // valid row.
  EXPECT_FALSE(namer->parseA1Cell(L"a" + std::wstring(300, L'1'), l));
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(ReferenceTextReadersTest, R1C1TextsAreAbsoluteOnly) {
  // Both parts are required, and the bracketed relative form is refused. S and D are the letters
  // right after R and C.
  expectRanges(*namer, false,
               {
                   {L"R2C3:R4C5", true, 2, 3, 4, 5},
                   {L"Data!r7c1", true, 7, 1, 7, 1},
                   {L"r2C3:R4c5", true, 2, 3, 4, 5},
                   {L"S1C1", false, 0, 0, 0, 0},
                   {L"R1D1", false, 0, 0, 0, 0},
                   {L"R[1]C1", false, 0, 0, 0, 0},
                   {L"R1C16385", false, 0, 0, 0, 0},
                   {L"R4C5:R2C3", false, 0, 0, 0, 0},
                   {L"R1", false, 0, 0, 0, 0},
               });
}

// One colon: hours and minutes, as both spreadsheets read 12:30 (half past
// twelve) and 24:00 (a whole day); with a fraction of a second, minutes and
// seconds.
TEST_F(ReferenceTextReadersTest, OneColonIsHoursAndMinutesOrMinutesAndSeconds) {
  // 12:30 is 12 * 3600 + 30 * 60 = 45000 seconds, and 1:30.5 is 60 + 30.5 = 90.5. The decimal
  // point decides the reading even when the fraction is zero: 12:59.0 is 779 seconds. Hours may
  // pass 24 and run to 9999, but the second part stays below 60 with at most two digits before the
  // point.
  const struct {
    const wchar_t* text;
    bool ok;
    double seconds;
  } cases[] = {
      {L"12:30", true, 45000},      {L"0:45", true, 2700},   {L"24:00", true, 86400},
      {L"25:00", true, 90000},      {L"12:5", true, 43500},  {L"012:30", true, 45000},
      {L"9999:59", true, 35999940}, {L"1:30.5", true, 90.5}, {L"0:59.75", true, 59.75},
      {L"12:59.0", true, 779},      {L"12:60", false, 0},    {L"12:005", false, 0},
      {L"10000:00", false, 0},      {L"12", false, 0},       {L"12:", false, 0},
      {L":30", false, 0},           {L"12:3x", false, 0},    {L"1:2:3", false, 0},
      {L"x:30", false, 0},          {L" 12:30", false, 0},   {L"1:30.5.1", false, 0},
  };
  for (const auto& c : cases) {
    double out = -1;
    EXPECT_EQ(namer->parseTimeText(c.text, out), c.ok) << c.text;
    if (c.ok) {
      // The reader returns a fraction of a day, so multiplying by 86400 gives seconds, with a
      // small tolerance for rounding.
      EXPECT_NEAR(out * 86400, c.seconds, 1e-6) << c.text;
    }
  }
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(ReferenceTextReadersTest, DayFirstLocalesRefuseAMonthAboveTwelve) {
  EXPECT_TRUE(namer->dateOrderPlausible(L"5/13/2020"));
  const platform::ole::Locale saved = platform::ole::userDefaultLocale();
  platform::ole::Locale dayFirst = saved;
  dayFirst.dateOrder = platform::ole::DateOrder::DayMonthYear;
  platform::ole::setUserDefaultLocale(dayFirst);
  // Day first puts 13 in the month's place. The text starting with the year passes in the same
  // locale, as its order does not depend on the setting.
  EXPECT_FALSE(namer->dateOrderPlausible(L"5/13/2020"));
  EXPECT_TRUE(namer->dateOrderPlausible(L"13/5/2020"));
  EXPECT_TRUE(namer->dateOrderPlausible(L"2020-05-13"));
  // Puts the shared locale back for the tests that follow.
  platform::ole::setUserDefaultLocale(saved);
}

TEST_F(ReferenceTextReadersTest, NamesThatReadAsCellsKeepTheirOwnNames) {
  bool found = true;
  // d1 and fit1 are valid cell texts, fit1 being column 4310, yet a lookup under the same spelling
  // must return the very symbol that was created.
  for (const wchar_t* name : {L"d1", L"fit1", L"my data"}) {
    Symbol* s = namer->resolveName(name, &found);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(found);
    EXPECT_EQ(context.symbolTable->find(name), s) << name;
  }
  EXPECT_EQ(context.errorCount, 0);
}

}  // namespace
