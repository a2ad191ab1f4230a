#include "kelvomod/model/workbook/SheetSpans.h"
#include "kelvomod/model/workbook/WholeRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

// A span is written out sheet by sheet in the book's order where it is a
// whole argument of a function that spreads over sheets; elsewhere, and
// for a sheet the book does not have, it is #REF!. Texts and other
// references stay as they are.
TEST(SheetSpans, ASpanIsItsSheetsWhereAFunctionSpreadsOverThemElseRef) {
  const std::vector<std::wstring> sheets{L"S", L"Mid sheet", L"T", L"U"};
  struct Case {
    const wchar_t* formula;
    const wchar_t* written;
  };
  for (const Case& c : {
           Case{L"SUM(S:T!A1)", L"SUM(S!A1,'Mid sheet'!A1,T!A1)"},
           Case{L"AVERAGE(T:S!$B$2:$B$3)",
                L"AVERAGE(S!$B$2:$B$3,'Mid sheet'!$B$2:$B$3,T!$B$2:$B$3)"},
           Case{L"MAX( 'Mid sheet:U'!C4 , 1)", L"MAX( 'Mid sheet'!C4,T!C4,U!C4 , 1)"},
           Case{L"1+count(t:u!A1)", L"1+count(T!A1,U!A1)"},
           // Each sheet quoted apart, or one quoted and one plain.
           Case{L"SUM('S':'Mid sheet'!B2:B2)", L"SUM(S!B2:B2,'Mid sheet'!B2:B2)"},
           Case{L"SUM('Mid sheet':U!B2)", L"SUM('Mid sheet'!B2,T!B2,U!B2)"},
           Case{L"SUM(S:'Mid sheet'!B2)", L"SUM(S!B2,'Mid sheet'!B2)"},
           Case{L"SUM('S':'X'!B2)", L"SUM(#REF!)"},
           Case{L"'S':'T'!B2*2", L"#REF!*2"},
           Case{L"SUMSQ(S:T!A1)", L"SUMSQ(#REF!)"},
           Case{L"SUM(S:T!A1*2)", L"SUM(#REF!*2)"},
           Case{L"SUM(S:X!A1)", L"SUM(#REF!)"},
           Case{L"SUM(S!A1:B2)+\"S:T!A1\"", L"SUM(S!A1:B2)+\"S:T!A1\""},
           Case{L"SUM(A1:B2)", L"SUM(A1:B2)"},
           // A range whose end names its sheet again is no span.
           Case{L"SUM(S!A1:S!A5)", L"SUM(S!A1:S!A5)"},
           Case{L"SUM(S!A1:T!A5)", L"SUM(S!A1:T!A5)"},
           Case{L"SUM('Mid sheet'!A1:'Mid sheet'!A5)", L"SUM('Mid sheet'!A1:'Mid sheet'!A5)"},
       }) {
    EXPECT_EQ(withSheetSpansWrittenOut(c.formula, sheets), c.written) << c.formula;
  }
}

// Whole rows become ranges from column A to the last column; cells,
// ranges, numbers and texts stay.
TEST(WholeRows, AWholeRowIsTheRangeAcrossEveryColumn) {
  struct Case {
    const wchar_t* formula;
    const wchar_t* written;
  };
  for (const Case& c : {
           Case{L"SUM(2:2)", L"SUM(A2:XFD2)"},
           Case{L"SUM($3:$5)+S!4:4", L"SUM($A$3:$XFD$5)+S!A4:XFD4"},
           Case{L"SUM(A1:B2)+1.5", L"SUM(A1:B2)+1.5"},
           Case{L"\"10:30\"&B1", L"\"10:30\"&B1"},
           Case{L"SUM(R1C1:R2C2)", L"SUM(R1C1:R2C2)"},
       }) {
    EXPECT_EQ(withWholeRowsAsRanges(c.formula), c.written) << c.formula;
  }
}
