/*
 * Checks from tables of cases how cell addresses are read and printed, and how a shared formula's
 * text changes between cells. Positions are zero-based with the row first, so {9, 26} is AA10.
 */
#include "platform/pellum/xlsx/CellAddress.h"
#include "platform/pellum/xlsx/SharedFormula.h"

#include <gtest/gtest.h>

using namespace Vexaro::Xlsx;

TEST(CellAddress, RangesParseAndPrintInA1Form) {
  // A null second text marks input that must be refused, such as row 0, a leading zero or a column
  // past XFD.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"A1", L"A1"},
      {L"$b$7", L"B7"},
      {L"D20:A1", L"A1:D20"},
      {L"XFD1048576", L"XFD1048576"},
      {L"AA10:AB11", L"AA10:AB11"},
      {L"A0", nullptr},
      {L"XFE1", nullptr},
      {L"A1048577", nullptr},
      {L"1A", nullptr},
      {L"A1:", nullptr},
      {L"A01", nullptr},
      {L"", nullptr},
      {L"A1:B2:C3", nullptr},
      {L"ABCD1", nullptr},
  };
  for (const auto& [text, printed] : cases) {
    const auto range = parseCellRange(text);
    if (printed == nullptr) {
      EXPECT_FALSE(range) << text;
    } else {
      ASSERT_TRUE(range) << text;
      EXPECT_EQ(rangeName(*range), printed);
    }
  }
  // The 26 one-letter and 676 two-letter names fill indexes 0 to 701, so 702 is the first with
  // three letters.
  EXPECT_EQ(columnName(16383), L"XFD");
  EXPECT_EQ(columnName(701), L"ZZ");
  EXPECT_EQ(columnName(702), L"AAA");
  // A name written into room of its own reads as the one appended to a text,
  // for the largest positions too.
  const CellPosition positions[] = {{0, 0}, {9, 26}, {1048575, 16383}, {2147483646, 2147483646},
                                    {-2, 0}};
  const wchar_t* names[] = {L"A1", L"AA10", L"XFD1048576", L"FXSHRXW2147483647", L"A-1"};
  for (std::size_t k = 0; k < std::size(positions); ++k) {
    wchar_t room[kLongestCellName];
    EXPECT_EQ(writeCellName(positions[k], room), names[k]);
    EXPECT_EQ(cellName(positions[k]), names[k]);
  }
}

TEST(SharedFormula, RelativeReferencesMoveAndTheRestStays) {
  const std::tuple<const wchar_t*, CellPosition, const wchar_t*> cases[] = {
      {L"A1+$B$1+B$1+$C1", {1, 1}, L"B2+$B$1+C$1+$C2"},
      {L"SUM(Sheet1!A1:A3)*LOG10(A1)", {2, 0}, L"SUM(Sheet1!A3:A5)*LOG10(A3)"},
      {L"\"A1\"&'My A1'!A1&Rate2x", {1, 0}, L"\"A1\"&'My A1'!A2&Rate2x"},
      {L"Table1[Col A1]+A1", {0, 1}, L"Table1[Col A1]+B1"},
      {L"A1", {-1, 0}, L"#REF!"},
  };
  // The formula belongs to B2 and is asked for at B2 plus the move. With {-1, 0} the target B1
  // still exists, but A1 would move above row 1, hence #REF!.
  for (const auto& [text, move, moved] : cases)
    EXPECT_EQ(sharedFormulaText(text, {1, 1}, {1 + move.row, 1 + move.column}), moved) << text;
}
