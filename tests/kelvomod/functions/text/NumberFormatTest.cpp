/*
 * Checks how numbers become text, from the digit routines through formatNumberText up to the
 * worksheet functions. Tables of cases run through two helpers: expectRenderings calls
 * formatNumberText directly, and expectNumberTexts evaluates whole formulas and also compares the
 * recorded error. The user default locale is state shared by the tests, since separators and day
 * names come from it. expectRenderings sets it before its cases, while the formula tests take it
 * as they find it, so a test that changes it has to put it back.
 */
#include "kelvomod/functions/text/NumberTextWorkers.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/functions/text/FormatDigits.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "platform/ole/Locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kelvo;

namespace {

struct FormatCase {
  double value;
  const wchar_t* format;
  const wchar_t* expected;  // null: the format is refused
};

// Each value renders under its format as expected (or is refused), with
// the en-US separators and names.
void expectRenderings(std::initializer_list<FormatCase> cases) {
  platform::ole::setUserDefaultLocale(platform::ole::Locale{});
  for (const FormatCase& c : cases) {
    // The preset text shows that a refused format leaves the output as it was.
    std::wstring out = L"untouched";
    const bool done = formatNumberText(c.value, c.format, out);
    if (c.expected == nullptr) {
      EXPECT_FALSE(done) << c.value << " " << c.format << " gave " << out;
      EXPECT_EQ(out, L"untouched");
    } else {
      EXPECT_TRUE(done) << c.value << " " << c.format;
      EXPECT_EQ(out, c.expected) << c.value << " " << c.format;
    }
  }
}

struct NumberTextCase {
  const wchar_t* formula;
  const wchar_t* expected;
  // The error recorded by the evaluation is separate from an error value as the result: #VALUE!
  // often comes with kNoError.
  ErrorCode recorded;
};

// A formula result as one line: a text as it stands, a number by %.15g,
// an error value by its text.
std::wstring numberTextLine(const Value& v) {
  if (v.kind == kind::text) return v.text;
  if (v.kind == kind::error) return errorValueText(errorValueFromNumber(v.number), false);
  // Kinds other than text and error end here, so a boolean would print as its number.
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%.15g", v.number);
  return buffer;
}

void expectNumberTexts(std::initializer_list<NumberTextCase> cases) {
  for (const NumberTextCase& c : cases) {
    FormulaEvaluation evaluation(c.formula);
    // A failed assertion returns from this helper, so the remaining cases of the table are not
    // run.
    ASSERT_TRUE(evaluation.compiled()) << c.formula;
    EXPECT_EQ(numberTextLine(evaluation.value()), c.expected) << c.formula;
    EXPECT_EQ(evaluation.error(), c.recorded) << c.formula;
  }
}

}  // namespace

// Gnumeric gives the same texts, except where noted.
TEST(NumberFormatTest, FixedNumbers) {
  // Each comma after the last digit place divides by 1000: 12345 under "0," is 12.345 and shows
  // 12, and two commas bring 1234567 down to 1. A second section takes over negative values and
  // supplies its own sign, so -5 under "0;0" has none. A ? without a digit leaves a blank, as on
  // both sides of 1.5.
  expectRenderings({
      {1234567, L"#,##0", L"1,234,567"},
      {12345, L"0,", L"12"},
      {1.005, L"0.00", L"1.01"},  // half up on the 16-digit text
      {-0.001, L"0.00", L"0.00"},  // no sign for a value that rounds away
      {0.256, L"0.0%", L"25.6%"},
      {0.5, L"#.00", L".50"},
      {12.5, L".00", L"12.50"},  // Gnumeric drops the integer digits
      {12, L"00000", L"00012"},
      {1.5, L"???.??", L"  1.5 "},
      {3.14159, L"0.000", L"3.142"},
      {1234.5678, L"$#,##0.00", L"$1,234.57"},
      {1234567, L"0,,\"M\"", L"1M"},
      {-5, L"0", L"-5"},
      {-5, L"0;0", L"5"},
      {0, L"0;0;\"zero\"", L"zero"},
  });
}

TEST(NumberFormatTest, ExtremeValuesRenderInEverySectionKind) {
  const double largest = std::numeric_limits<double>::max();
  // The quotient, 1e-320, is above 0 but below the smallest normal double, about 2.2e-308.
  const double subnormal = 1e-300 / 1e20;
  for (const wchar_t* format : {L"0.00", L"#,##0", L"0.00E+00", L"General", L"@", L"# ?/?"}) {
    std::wstring out;
    EXPECT_TRUE(formatNumberText(subnormal, format, out)) << format;
    EXPECT_TRUE(formatNumberText(-0.0, format, out)) << format;
    // By now out holds the text of -0.0, which must not show its sign.
    EXPECT_EQ(out.find(L'-'), std::wstring::npos) << format << " " << out;
  }
  std::wstring out;
  ASSERT_TRUE(formatNumberText(largest, L"0", out));  // 15 significant digits
  EXPECT_EQ(out.size(), 309u);
  // Digits past the fifteenth are zeros: 179769313486232 is followed by 0.
  EXPECT_EQ(out.substr(0, 16), L"1797693134862320");
  ASSERT_TRUE(formatNumberText(largest, L"#,##0", out));
  // 309 digits have a separator before each group of three after the first: 308 / 3 is 102.
  EXPECT_EQ(out.size(), 309u + 102u);
  ASSERT_TRUE(formatNumberText(-largest, L"0.00E+00", out));
  EXPECT_EQ(out, L"-1.80E+308");
  ASSERT_TRUE(formatNumberText(largest, L"General", out));
  EXPECT_EQ(out, L"1.79769E+308");
  EXPECT_FALSE(formatNumberText(1e16, L"# ?/?", out));  // fractions stop at 1e15
}

TEST(NumberFormatTest, ScientificNumbers) {
  // Three integer places, as in "##0.0E+0", keep the exponent a multiple of 3, so 12345 becomes
  // 12.3E+3. 9.96 rounds up to 10.0 and keeps exponent 0, since two integer digits still fit. E-
  // drops the plus sign but not the padding zeros.
  expectRenderings({
      {12345, L"0.00E+00", L"1.23E+04"},
      {0.00012, L"0.00E+00", L"1.20E-04"},
      {12345, L"0.00E-00", L"1.23E04"},
      {12345, L"##0.0E+0", L"12.3E+3"},
      {9.96, L"##0.0E+0", L"10.0E+0"},
      {0, L"0.00E+00", L"0.00E+00"},
      {-12345, L"0.0e+0", L"-1.2e+4"},
      {1, L"0E", nullptr},  // the sign after E is required
  });
}

TEST(NumberFormatTest, Fractions) {
  expectRenderings({
      {1.5, L"?/?", L"3/2"},
      {1.5, L"# ?/?", L"1 1/2"},
      {-1.25, L"# ?/?", L"-1 1/4"},
      {0, L"# ?/?", L"0    "},
      {0.333, L"# ?\?/??", L"  1/3 "},  // Gnumeric keeps one leading blank
      {0.5, L"# 0/00", L" 1/02"},
      {3.14159265, L"# ??\?/???", L"3  16/113"},
      {0.5, L"0.0/0", nullptr},  // no fraction after a decimal separator
  });
}

// A number that needs more than the ten-digit form falls back to six digits and an exponent, as
// 1234567890123 does. General may stand among quoted literals but not twice, and @ is refused
// after a lone number section.
TEST(NumberFormatTest, GeneralAndTextSections) {
  // Gnumeric's General keeps more digits; these are the 10- and 6-digit forms.
  expectRenderings({
      {1234567890123, L"General", L"1.23457E+12"},
      {0.1, L"General", L"0.1"},
      {0.000012345, L"General", L"0.000012345"},
      {0.0000123456, L"General", L"1.23456E-05"},
      {123456.789012, L"General", L"123456.789"},
      {1e-10, L"General", L"1E-10"},
      {1e-20, L"General", L"1E-20"},
      {0, L"General", L"0"},
      {-5, L"General", L"-5"},
      {5, L"\"Total: \"General\" units\"", L"Total: 5 units"},
      {-5, L"@", L"-5"},
      {5, L"\"x\"@", L"5"},
      {5, L"General General", nullptr},
      {5, L"0;@", nullptr},
      {5, L"0;0;0;@;0", nullptr},
  });
}

TEST(NumberFormatTest, SectionsConditionsAndBrackets) {
  // The first section whose condition holds is used. -2 under [<0] in the first section keeps its
  // minus, while -3 reaching [<0] in the second loses it. In [$...] the part before the dash is
  // shown and the code after it is not. A backslash, _ or * needs a character after it: _ turns
  // that character into one blank, and * shows nothing here.
  expectRenderings({
      {5, L"", L""},
      {0, L"", L""},
      {-5, L"", L"-"},
      {-2, L"[<0]0.0;0", L"-2.0"},
      {2, L"[<0]0.0;0", L"2"},
      {-3, L"[>5]0;[<0]0", L"3"},
      {3, L"[>5]0;[<0]0", L"3"},  // neither holds: General
      {5, L"[<>5]0;0", L"5"},
      {5, L"[Red]0", L"5"},
      {5, L"[RED]0", L"5"},
      {5, L"[Redish]0", L"5"},
      {5, L"[Red][Blue]0", nullptr},
      {5, L"[Magenta]0", nullptr},
      {5, L"[$\u20AC-407]0", L"\u20AC5"},
      {5, L"[$\uFF04\u3000-411]0", L"$ 5"},  // mapped to half width
      {5, L"[$-409]0", L"5"},
      {5, L"[$-F800]0", L"5"},
      {5, L"[$-FFFFFFFFFFFFFFFFFFFF]0", L"5"},
      {5, L"[<5", nullptr},
      {5, L"[=abc]0", L"5"},
      {5, L"Net 0", nullptr},
      {5, L"N\\et 0", L"Net 5"},
      {5, L"\"Net\" 0", L"Net 5"},
      {5, L"\"open", nullptr},
      {5, L"0\\", nullptr},
      {5, L"0_", nullptr},
      {5, L"0*", nullptr},
      {5, L"0_)*x", L"5 "},
  });
}

TEST(NumberFormatTest, FormatLengthAndLongResults) {
  std::wstring out;
  // 510 blanks and the 0 make 511 characters, the longest format accepted; one more is refused.
  EXPECT_TRUE(formatNumberText(5, std::wstring(510, L' ') + L"0", out));
  EXPECT_EQ(out.size(), 511u);
  EXPECT_FALSE(formatNumberText(5, std::wstring(511, L' ') + L"0", out));
  const std::wstring literal(300, L'x');
  ASSERT_TRUE(formatNumberText(5, L"\"" + literal + L"\"0", out));
  EXPECT_EQ(out, literal + L"5");  // no cut at 255 characters
}

// Times are rounded to whole seconds without moving to the next day: 0.99999999 is under a
// millisecond short of midnight and shows 24:00:00. Brackets count elapsed units, so 1.5 under [s]
// is 1.5 * 86400 = 129600, while a plain h in the same format still shows 12. A second elapsed
// unit is refused. m means minutes after an hour and months elsewhere. Serial 2958465 is the last
// day; negative serials are refused.
TEST(NumberFormatTest, DatesAndTimes) {
  // Gnumeric's calendar has no 29 February 1900 and starts serial 1 on a
  // Monday; the other texts agree.
  expectRenderings({
      {0, L"yyyy-mm-dd", L"1900-01-00"},
      {60, L"yyyy-mm-dd", L"1900-02-29"},
      {61, L"yyyy-mm-dd", L"1900-03-01"},
      {1, L"dddd", L"Sunday"},
      {0, L"dddd", L"Saturday"},
      {60, L"ddd", L"Wed"},
      {45292, L"mmm d, dddd", L"Jan 1, Monday"},
      {45292, L"mmmm yy", L"January 24"},
      // Four or more m are the full name (not the spreadsheets' first
      // letter for five: see docs/formulas.md).
      {41181, L"mmmmm", L"September"},
      {45292, L"yyy", L"2024"},
      {45292, L"d/m/yyyy", L"1/1/2024"},
      {45292.75, L"hh:mm dd.mm.yyyy", L"18:00 01.01.2024"},
      {0.75, L"h:mm AM/PM", L"6:00 PM"},
      {0, L"hh AM/PM", L"12 AM"},
      {0.5, L"h", L"12"},
      {0.99999999, L"h:mm:ss", L"24:00:00"},
      {0.99999999, L"[s]", L"86400"},
      {1.5, L"[h]:mm", L"36:00"},
      {1.5, L"[h]:mm:ss", L"36:00:00"},
      {1.5 - 1e-9, L"[h]:mm:ss", L"36:00:00"},
      {0.5, L"[mmmm]", L"0720"},
      {2958465.99, L"yyyy-mm-dd", L"9999-12-31"},
      {2958466, L"yyyy-mm-dd", nullptr},
      {-1, L"yyyy-mm-dd", nullptr},
      {5, L"ss.00", nullptr},
      {5, L"0 AM/PM", nullptr},
      {0.5, L"h AM/PM", L"12 PM"},
      {5, L"General h", nullptr},
      {5, L"h General", nullptr},
      {5, L"0%h", nullptr},
      {1.5, L"[h]:mm [$-409]", nullptr},
      {1.5, L"[$-409]h:mm [s]", L"12:00 129600"},
      {1.5, L"[h]:mm [h]", nullptr},
  });
}

TEST(NumberFormatTest, LocaleSeparatorsAndNames) {
  platform::ole::Locale german;
  german.decimalSeparator = L',';
  german.thousandsSeparator = L'.';
  // The names start with Monday, so serial 1, a Sunday, takes the last one.
  german.dayNames = {L"Montag", L"Dienstag", L"Mittwoch", L"Donnerstag",
                     L"Freitag", L"Samstag", L"Sonntag"};
  platform::ole::setUserDefaultLocale(german);
  std::wstring out;
  EXPECT_TRUE(formatNumberText(1234567.891, L"#.##0,00", out));
  EXPECT_EQ(out, L"1.234.567,89");
  EXPECT_TRUE(formatNumberText(1, L"dddd", out));
  EXPECT_EQ(out, L"Sonntag");
  // Restores the separators that DOLLAR and FIXED rely on below. The checks above are EXPECT, not
  // ASSERT, so a failure there still reaches this line.
  platform::ole::setUserDefaultLocale(platform::ole::Locale{});
}

// These routines round ties to even, unlike the half-up rounding of the formatted 1.005 above.
TEST(NumberFormatTest, DigitRoutines) {
  // Exact binary ties of the fixed-point conversion go to the even digit.
  EXPECT_EQ(fixedPointDigits(0.125, 2).digits, "12");
  EXPECT_EQ(fixedPointDigits(0.375, 2).digits, "38");
  EXPECT_EQ(fixedPointDigits(2.5, 0).digits, "2");
  EXPECT_EQ(fixedPointDigits(1234567, -3).digits, "1235");
  // point counts the digits before the decimal point, so 1235 with point 7 stands for 1235000.
  EXPECT_EQ(fixedPointDigits(1234567, -3).point, 7);
  EXPECT_EQ(fixedPointDigits(500, -3).digits, "");  // the half goes to 0
  EXPECT_EQ(fixedPointDigits(501, -3).digits, "1");
  // 2^31 is one more than a signed 32-bit integer holds.
  EXPECT_EQ(integerDigits(2147483648.0).digits, "2147483648");
  const FractionParts third = approximateFraction(0.333, 2);
  EXPECT_EQ(third.numerator, 1);
  EXPECT_EQ(third.denominator, 3);
  const FractionParts pi = approximateFraction(3.14159265358979, 3);
  EXPECT_EQ(pi.whole, 3);
  EXPECT_EQ(pi.numerator, 16);
  EXPECT_EQ(pi.denominator, 113);
}

TEST(NumberFormatTest, DollarAndFixed) {
  // An omitted but present second argument means 0 decimals for DOLLAR and 2 for FIXED. Decimals
  // are cut to a whole number: 470.5 gives "$0." and 470 digits, 473 characters. 1E300 with 320
  // decimals has 301 digits, 100 separators, the dollar sign, the point and 320 zeros, 723 in all.
  expectNumberTexts({
      {L"DOLLAR(1234.567)", L"$1,234.57", kNoError},
      {L"DOLLAR(-1234.567,1)", L"($1,234.6)", kNoError},
      {L"DOLLAR(1234.567,-2)", L"$1,200", kNoError},
      {L"DOLLAR(100)", L"$100.00", kNoError},
      {L"DOLLAR(123456)", L"$123,456.00", kNoError},
      {L"DOLLAR(1.05,2)", L"$1.05", kNoError},
      {L"DOLLAR(0.6,0)", L"$1", kNoError},
      {L"DOLLAR(5,)", L"$5", kNoError},
      {L"DOLLAR(\"5\")", L"$5.00", kNoError},
      {L"DOLLAR(\"five\")", L"#VALUE!", kNoError},
      {L"DOLLAR(5,\"1\")", L"$5.0", kNoError},
      {L"DOLLAR(1/0)", L"#DIV/0!", kNoError},
      // Ten to the power of the decimals overflows a double beyond 308.
      {L"LEN(DOLLAR(0,470.5))", L"473", kNoError},
      {L"LEN(DOLLAR(1E300,320))", L"723", kNoError},
      {L"LEN(FIXED(-1,400))", L"403", kNoError},
      {L"FIXED(1234.567)", L"1,234.57", kNoError},
      {L"FIXED(1234.567,1,TRUE)", L"1234.6", kNoError},
      {L"FIXED(-123,0)", L"-123", kNoError},
      {L"FIXED(-0.5,1)", L"-0.5", kNoError},
      {L"FIXED(-0.001,2)", L"0.00", kNoError},
      {L"FIXED(5,)", L"5.00", kNoError},
      {L"FIXED(2^31,0)", L"2,147,483,648", kNoError},
      {L"FIXED(1,40000)", L"#VALUE!", kNoError},
      {L"FIXED(1,\"a\")", L"#VALUE!", kNoError},
      {L"FIXED(\"5\")", L"5.00", kNoError},
      {L"FIXED(\"1234.5\",\"1\",\"1\")", L"1234.5", kNoError},
  });
}

TEST(NumberFormatTest, TextFunction) {
  // Text that reads as a number is formatted as one, and other text passes through unchanged. An
  // error in the value wins over one in the format. The 511-character limit applies to the format:
  // 512 zeros give #VALUE!, while 300 literal characters are fine.
  expectNumberTexts({
      {L"TEXT(\"12\",\"0\")", L"12", kNoError},
      {L"TEXT(TRUE,\"0.0\")", L"1.0", kNoError},
      {L"TEXT(\"abc\",\"0\")", L"abc", kNoError},
      {L"TEXT(5,0)", L"5", kNoError},
      {L"TEXT(5,\"0;@\")", L"#VALUE!", kNoError},
      // A date format outside the calendar's serials.
      {L"TEXT(-0.5,\"yyyy-mm-dd\")", L"#VALUE!", kNoError},
      {L"TEXT(2958466,\"yyyy-mm-dd\")", L"#VALUE!", kNoError},
      {L"TEXT(2958465,\"yyyy-mm-dd\")", L"9999-12-31", kNoError},
      {L"IFERROR(TEXT(-0.5,\"yyyy-mm-dd\"),\"x\")", L"x", kNoError},
      {L"TEXT(1/0,#N/A)", L"#DIV/0!", kNoError},
      {L"LEN(TEXT(5,REPT(\"x\",300)&\"0\"))", L"301", kNoError},
      {L"TEXT(5,REPT(\"0\",512))", L"#VALUE!", kNoError},
      {L"LEN(TEXT(5,\"\"\"\"&REPT(\"x\",300)&\"\"\"0\"))", L"301", kNoError},
  });
}

TEST(NumberFormatTest, ValueAndNumberValue) {
  // A group separator after the decimal separator is refused, as in "1,2.3,4". The separators must
  // be texts: a 1 in that place gives #VALUE!.
  expectNumberTexts({
      {L"VALUE(\"12\")", L"12", kNoError},
      {L"VALUE(\"50%\")", L"0.5", kNoError},
      {L"VALUE(TRUE)", L"#VALUE!", kNoError},
      {L"VALUE(#N/A)", L"#N/A", kNoError},
      {L"VALUE(\"abc\")", L"#VALUE!", kNoError},
      {L"NUMBERVALUE(\"1.2.3\",\".\")", L"#VALUE!", kNoError},
      {L"NUMBERVALUE(\"1,2.3,4\",\".\",\",\")", L"#VALUE!", kNoError},
      {L"NUMBERVALUE(\"1,234.5\",\".\",\",\")", L"1234.5", kNoError},
      {L"NUMBERVALUE(\"1.234,5\",\",\",\".\")", L"1234.5", kNoError},
      {L"NUMBERVALUE(5)", L"5", kNoError},
      {L"NUMBERVALUE(\"5\",1)", L"#VALUE!", kNoError},
      {L"NUMBERVALUE(REPT(\"0\",400)&\"1,5\",\",\")", L"1.5", kNoError},
  });
}

TEST(NumberFormatTest, ArrayAndValueTexts) {
  // Form 1 adds braces and quotes the texts; 1.7 is cut to 1, but 2 and the text "1" are refused.
  // Rows are joined with the same comma as columns. The two quotes count towards the length: 32765
  // + 2 = 32767 fits, and 32766 + 2 = 32768 records an error.
  expectNumberTexts({
      {L"ARRAYTOTEXT({1,2;3,4})", L"1,2,3,4", kNoError},
      {L"ARRAYTOTEXT({1,2;3,4},1)", L"{1,2,3,4}", kNoError},
      {L"ARRAYTOTEXT({\"a\",#N/A},1)", L"{\"a\",#N/A}", kNoError},
      {L"ARRAYTOTEXT({1,2},2)", L"#VALUE!", kNoError},
      {L"ARRAYTOTEXT({1,2},1.7)", L"{1,2}", kNoError},
      {L"ARRAYTOTEXT({1,2},\"1\")", L"#VALUE!", kNoError},
      {L"VALUETOTEXT(\"a\",1)", L"\"a\"", kNoError},
      {L"VALUETOTEXT(5,1)", L"5", kNoError},
      {L"VALUETOTEXT(#REF!)", L"#REF!", kNoError},
      {L"LEN(VALUETOTEXT(REPT(\"x\",32766),1))", L"#VALUE!", kErrorStringTooLong},
      {L"LEN(VALUETOTEXT(REPT(\"x\",32765),1))", L"32767", kNoError},
  });
}
