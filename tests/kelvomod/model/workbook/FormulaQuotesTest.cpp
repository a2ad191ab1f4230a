#include "kelvomod/model/workbook/FormulaQuotes.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

// A quoted sheet name loses its quotes and its doubled quotes become single;
// an unquoted one, or a lone quote, stays as written.
TEST(FormulaQuotes, ASheetNameIsReadWithoutItsQuotes) {
  struct Case {
    const wchar_t* written;
    const wchar_t* name;
  };
  for (const Case& c : {
           Case{L"Sheet1", L"Sheet1"},
           Case{L"'My Sheet'", L"My Sheet"},
           Case{L"'O''Brien'", L"O'Brien"},
           Case{L"'''Quoted'''", L"'Quoted'"},
           Case{L"''", L""},
           Case{L"'", L"'"},
           Case{L"", L""},
       }) {
    EXPECT_EQ(sheetNameOf(c.written), c.name) << c.written;
  }
}
