/*
 * Checks the writers of cell reference text: A1 corners, single cells in four absolute/relative
 * styles, and the sheet-qualified key that serves as a symbol name. Each writer returns a success
 * flag and fills a caller's string. The tests pass in strings that already hold text, to show that
 * a success replaces it and a failure empties it.
 */
#include "kelvomod/model/workbook/A1Reference.h"

#include "kelvomod/runtime/CellLocation.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;
using kelvo::test::RangeSpec;
using kelvo::test::setRange;

// Column letters follow the spreadsheet convention (bijective base 26:
// Z is 26, AA 27, ZZ 702, AAA 703), as any spreadsheet's column headers
// show them.
TEST(A1Reference, WritesTheCornersOfALocation) {
  // The five numbers of at are sheet, row, column, last row and last column, so {2, 4, 2, 4, 5} is
  // B4:E4 on sheet 2.
  struct Case {
    RangeSpec at;
    bool absolute, colon;
    const wchar_t* text;
  };
  // A range whose corners coincide is written as one cell. The largest column here is 17602:
  // 25*676 + 26*26 + 26 gives YZZ.
  for (const Case& c : {
           Case{{1, 1, 1, 1, 1}, false, true, L"A1"},
           Case{{1, 9, 26, 9, 26}, false, true, L"Z9"},
           Case{{1, 1, 27, 1, 27}, false, true, L"AA1"},
           Case{{1, 1, 702, 1, 702}, false, true, L"ZZ1"},
           Case{{1, 1, 703, 1, 703}, false, true, L"AAA1"},
           Case{{1, 1048576, 17602, 1048576, 17602}, false, true, L"YZZ1048576"},
           Case{{1, 1, 1, 3, 3}, false, true, L"A1:C3"},
           Case{{1, 1, 1, 3, 3}, false, false, L"A1C3"},
           Case{{1, 1, 1, 3, 3}, true, true, L"$A$1:$C$3"},
           Case{{1, 2, 2, 2, 2}, true, true, L"$B$2"},
           Case{{2, 4, 2, 4, 5}, false, true, L"B4:E4"},  // the sheet is not written
       }) {
    CellLocation l;
    setRange(l, c.at);
    std::wstring text = L"old";
    EXPECT_TRUE(formatA1Reference(l, text, c.absolute, c.colon)) << c.text;
    EXPECT_EQ(text, c.text);
  }
}

TEST(A1Reference, FailsForCellsWithoutAText) {
  // One bad coordinate at a time: row 0, column 0, column 17603 (one past YZZ), then a bad last
  // column and a bad last row behind a good first corner.
  for (RangeSpec at :
       {RangeSpec{1, 0, 1, 0, 1}, RangeSpec{1, 1, 0, 1, 0}, RangeSpec{1, 1, 17603, 1, 17603},
        RangeSpec{1, 1, 1, 2, 17603}, RangeSpec{1, 1, 1, 0, 2}}) {
    CellLocation l;
    setRange(l, at);
    std::wstring text = L"old";
    EXPECT_FALSE(formatA1Reference(l, text, false, true)) << at.row << " " << at.column;
    EXPECT_TRUE(text.empty());
  }
}

TEST(A1Reference, WritesOneCellInEachStyle) {
  struct Case {
    std::int32_t style;
    bool a1;
    const wchar_t* text;
  };
  // Style 1 fixes both parts, 2 the row, 3 the column and 4 neither. In R1C1 form a part that is
  // not fixed gets brackets around the number as given, with no offset worked out.
  for (const Case& c : {Case{1, true, L"$C$5"}, Case{2, true, L"C$5"}, Case{3, true, L"$C5"},
                        Case{4, true, L"C5"}, Case{1, false, L"R5C3"}, Case{2, false, L"R5C[3]"},
                        Case{3, false, L"R[5]C3"}, Case{4, false, L"R[5]C[3]"}}) {
    std::wstring text;
    EXPECT_TRUE(cellReferenceText(5, 3, c.style, c.a1, text)) << c.text;
    EXPECT_EQ(text, c.text);
  }
  std::wstring text = L"old";
  EXPECT_FALSE(cellReferenceText(1, 17603, 4, true, text));
  EXPECT_TRUE(text.empty());
  // R1C1 texts write the numbers as given, columns beyond YZZ included.
  EXPECT_TRUE(cellReferenceText(-2, 17603, 4, false, text));
  EXPECT_EQ(text, L"R[-2]C[17603]");
}

TEST(A1Reference, QualifiesTheKeyByBookAndSheet) {
  CellLocation l;
  setRange(l, {2, 2, 2, 10, 2});
  std::wstring key;
  ASSERT_TRUE(formatSheetQualifiedName(l, key));
  EXPECT_EQ(key, L"s2!B2:B10");
  // A book other than 0 adds its own prefix, which keeps equal cells of two books apart.
  l.book = 3;
  ASSERT_TRUE(formatSheetQualifiedName(l, key));
  EXPECT_EQ(key, L"b3s2!B2:B10");
  l.row = 0;
  EXPECT_FALSE(formatSheetQualifiedName(l, key));
  EXPECT_TRUE(key.empty());
}
