/*
 * Runs texts through parseNumberText and checks both the status it returns and the number it
 * leaves in the out parameter. One table holds texts that a default Locale must convert, another
 * holds texts it must refuse. The other two tests swap the separators and feed runs of several
 * hundred digits. Results are compared with exact equality, so a number that is off by one bit
 * fails.
 */
#include "platform/ole/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform::ole;

namespace {

struct NumberCase {
  const wchar_t* text;
  double expected;
};

struct FailingCase {
  const wchar_t* text;
  ConversionStatus status;
};

}  // namespace

TEST(NumberText, ReadsPlainGroupedAndExponentForms) {
  // 1e-400 is too small for a double and is expected as 0 with Ok, so underflow is no error. The
  // largest finite double must still convert.
  const NumberCase cases[] = {
      {L"0", 0},
      {L"42", 42},
      {L"-42", -42},
      {L"+7", 7},
      {L"3.25", 3.25},
      {L".5", 0.5},
      {L"5.", 5},
      {L"-0.125", -0.125},
      {L"1e3", 1000},
      {L"1E3", 1000},
      {L"2.5e-3", 0.0025},
      {L"-1.5E+2", -150},
      {L"1,234", 1234},
      {L"12,345,678.5", 12345678.5},
      {L"  12  ", 12},
      {L"\t-3\n", -3},
      {L"1e-400", 0},
      {L"0.1", 0.1},
      {L"1.7976931348623157e308", 1.7976931348623157e308},
  };
  Locale enUS;
  for (const NumberCase& c : cases) {
    // No row expects -999, so a parse that answers Ok without storing a number fails the second
    // check.
    double out = -999;
    EXPECT_EQ(parseNumberText(c.text, enUS, out), ConversionStatus::Ok) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(NumberText, RefusesMalformedTextsAndLeavesTheOutputAlone) {
  // The comma rows break grouping in different ways: "1,23" and "1234,567" have groups of the
  // wrong length, ",123" and "1," lack digits on one side, and "1.5,000" groups after the decimal
  // point. "1e400" and "-2e308" are well formed but beyond the range of a double, so they answer
  // Overflow instead of TypeMismatch.
  const FailingCase cases[] = {
      {L"", ConversionStatus::TypeMismatch},        {L"   ", ConversionStatus::TypeMismatch},
      {L"abc", ConversionStatus::TypeMismatch},     {L"12abc", ConversionStatus::TypeMismatch},
      {L"1 2", ConversionStatus::TypeMismatch},     {L"-", ConversionStatus::TypeMismatch},
      {L".", ConversionStatus::TypeMismatch},       {L"+-1", ConversionStatus::TypeMismatch},
      {L"1e", ConversionStatus::TypeMismatch},      {L"1e+", ConversionStatus::TypeMismatch},
      {L"e5", ConversionStatus::TypeMismatch},      {L"1.2.3", ConversionStatus::TypeMismatch},
      {L"50%", ConversionStatus::TypeMismatch},     {L"$5", ConversionStatus::TypeMismatch},
      {L"(5)", ConversionStatus::TypeMismatch},     {L"5-", ConversionStatus::TypeMismatch},
      {L"1,23", ConversionStatus::TypeMismatch},    {L"1234,567", ConversionStatus::TypeMismatch},
      {L",123", ConversionStatus::TypeMismatch},    {L"1,", ConversionStatus::TypeMismatch},
      {L"1.234,5", ConversionStatus::TypeMismatch}, {L"1.5,000", ConversionStatus::TypeMismatch},
      {L"inf", ConversionStatus::TypeMismatch},     {L"nan", ConversionStatus::TypeMismatch},
      {L"0x10", ConversionStatus::TypeMismatch},    {L"1e400", ConversionStatus::Overflow},
      {L"-2e308", ConversionStatus::Overflow},
  };
  Locale enUS;
  for (const FailingCase& c : cases) {
    double out = -999;
    EXPECT_EQ(parseNumberText(c.text, enUS, out), c.status) << c.text;
    EXPECT_EQ(out, -999) << c.text;
  }
}

TEST(NumberText, FollowsTheLocaleSeparators) {
  Locale german;
  // With the two separators exchanged, "1.234,5" is 1234.5, while "1,234.5" is refused because its
  // grouping dot comes after the decimal comma.
  german.decimalSeparator = L',';
  german.thousandsSeparator = L'.';
  double out = 0;
  EXPECT_EQ(parseNumberText(L"1.234,5", german, out), ConversionStatus::Ok);
  EXPECT_EQ(out, 1234.5);
  EXPECT_EQ(parseNumberText(L"0,25", german, out), ConversionStatus::Ok);
  EXPECT_EQ(out, 0.25);
  EXPECT_EQ(parseNumberText(L"1,234.5", german, out), ConversionStatus::TypeMismatch);
}

TEST(NumberText, ALongDigitRunIsReadExactly) {
  double out = 0;
  // The text has 403 characters but its value is 1.5: length alone must neither overflow nor cut
  // off the digits at the end.
  std::wstring digits(400, L'0');
  digits += L"1.5";
  ASSERT_EQ(parseNumberText(digits, Locale(), out), ConversionStatus::Ok);
  EXPECT_EQ(out, 1.5);
  // This is 10 to the power 400, so here the digits themselves exceed the range.
  std::wstring huge = L"1" + std::wstring(400, L'0');
  EXPECT_EQ(parseNumberText(huge, Locale(), out), ConversionStatus::Overflow);
}
