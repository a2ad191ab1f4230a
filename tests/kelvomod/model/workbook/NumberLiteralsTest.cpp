#include "kelvomod/model/workbook/NumberLiterals.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

// Literals of more than 21 digits become the shortest text of their double;
// shorter ones, digits inside names and references, texts, quoted sheet
// names and literals beyond a double's range stay as written.
TEST(NumberLiterals, OverLongLiteralsReadAsTheirDoublesAndNothingElseChanges) {
  struct Case {
    const wchar_t* stored;
    const wchar_t* shown;
  };
  const std::wstring huge = L"1" + std::wstring(400, L'0');
  for (const Case& c : {
           Case{L"A1*0.100000000000000000001", L"A1*0.1"},
           Case{L"SUM(A1:A3)*0.699999999999999999989", L"SUM(A1:A3)*0.7"},
           Case{L"-.333333333333333333333333+2", L"-0.3333333333333333+2"},
           Case{L"1234567890123456789012345", L"1.2345678901234568e+24"},
           Case{L"1.00000000000000000000001E5*B2", L"1e+05*B2"},
           Case{L"0.5+123456789012345678901", L"0.5+123456789012345678901"},
           Case{L"Sheet1!A1+B100000000000000000000000", L"Sheet1!A1+B100000000000000000000000"},
           Case{L"\"0.100000000000000000001\"&x_0.100000000000000000001",
                L"\"0.100000000000000000001\"&x_0.100000000000000000001"},
           Case{L"'0.100000000000000000001'!A1", L"'0.100000000000000000001'!A1"},
           Case{huge.c_str(), huge.c_str()},
       }) {
    EXPECT_EQ(withLongNumbersShortened(c.stored), c.shown) << c.stored;
  }
}
