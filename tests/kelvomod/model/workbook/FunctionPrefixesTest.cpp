#include "kelvomod/model/workbook/FunctionPrefixes.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

// The marks go from the start of names, wherever the name stands, and
// stay inside texts, quoted sheet names and longer names.
TEST(FunctionPrefixes, TheFileMarksLeaveEveryNameOutsideTextsAndSheetNames) {
  struct Case {
    const wchar_t* formula;
    const wchar_t* shown;
  };
  for (const Case& c : {
           Case{L"_xlfn.STDEV.S(A1:A3)", L"STDEV.S(A1:A3)"},
           Case{L"_XLFN.XLOOKUP(4,A1:A3,B1:B3)", L"XLOOKUP(4,A1:A3,B1:B3)"},
           Case{L"INDEX(_xlfn._xlws.SORT(A1:A3),1)", L"INDEX(SORT(A1:A3),1)"},
           Case{L"_xlfn.LET(_xlpm.x,2,_xlpm.x*B1)", L"LET(x,2,x*B1)"},
           Case{L"\"_xlfn.kept\"&_xlfn.CONCAT(\"a\"\"_xlfn.\",B1)",
                L"\"_xlfn.kept\"&CONCAT(\"a\"\"_xlfn.\",B1)"},
           Case{L"'_xlfn. sheet'!A1+my_xlfn.name", L"'_xlfn. sheet'!A1+my_xlfn.name"},
           Case{L"SUM(A1:A3)", L"SUM(A1:A3)"},
           // Another program's mark goes where a function of the table follows.
           Case{L"_xlfngnumeric.IFNA(A1,0)", L"IFNA(A1,0)"},
           Case{L"_xlfngnumeric.NOSUCHTHING(A1)", L"_xlfngnumeric.NOSUCHTHING(A1)"},
           Case{L"\"open", L"\"open"},
       }) {
    EXPECT_EQ(withoutFunctionPrefixes(c.formula), c.shown) << c.formula;
  }
  EXPECT_EQ(withoutFunctionPrefix(L"_xlfn._xlws.FILTER"), L"FILTER");
  EXPECT_EQ(withoutFunctionPrefix(L"SUM"), L"SUM");
}
