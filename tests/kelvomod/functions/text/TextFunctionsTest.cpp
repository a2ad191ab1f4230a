/*
 * Checks the worksheet text functions, mostly by evaluating whole formulas and comparing the
 * result written as one line. expectResults does this for tables of cases and also requires that
 * no error was recorded, so formulas that do record one have a test of their own. Values that
 * these formulas don't supply, such as an empty Value, a NaN flag or the analysis kinds, are built
 * with RuntimeValues and passed to the functions directly. Those tests share one context per test,
 * and its recorded error has to be cleared between calls.
 */
#include "kelvomod/functions/text/TextFunctions.h"

#include "kelvomod/functions/text/CharacterWorkers.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ErrorValueText.h"
#include "kelvomod/runtime/ValueArray.h"

#include "support/FunctionArguments.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

// A result as one line: numbers with up to 15 significant digits, TRUE or
// FALSE, error values by their text, texts as they stand, arrays as
// {a,b;c,d} with their texts in double quotes.
std::wstring shownScalar(const Value& v, bool quoteText) {
  // Booleans and integers keep their payload in number as well, so the first cases can read the
  // same field.
  switch (v.kind) {
    case kind::boolean:
      return v.number != 0 ? L"TRUE" : L"FALSE";
    case kind::integer:
    case kind::number: {
      wchar_t buffer[64];
      std::swprintf(buffer, 64, L"%.15g", v.number);
      return buffer;
    }
    case kind::error:
      return errorValueText(errorValueFromNumber(v.number), false);
    case kind::text:
      // Quotes are added inside arrays only, which tells the text "1" from the number 1 there.
      return quoteText ? L"\"" + v.text + L"\"" : v.text;
    default:
      return L"";
  }
}

std::wstring shown(const Value& v) {
  // An array kind without an array is handed to shownScalar, which has no case for it and takes
  // the default.
  if (v.kind != kind::array || !v.array) return shownScalar(v, false);
  std::wstring out = L"{";
  for (std::int32_t r = 0; r < v.array->rows; ++r) {
    if (r > 0) out += L';';
    // Elements go through shownScalar, not shown, so an array nested in an array is not expanded.
    for (std::int32_t c = 0; c < v.array->columns; ++c)
      out += (c > 0 ? L"," : L"") + shownScalar(v.array->at(r, c), true);
  }
  return out + L"}";
}

struct FormulaCase {
  const wchar_t* formula;
  const wchar_t* expected;
};

// Each formula evaluates without a recorded error to the expected line.
void expectResults(std::initializer_list<FormulaCase> cases) {
  for (const FormulaCase& c : cases) {
    FormulaEvaluation evaluation(c.formula);
    // A formula that doesn't compile ends the helper, and the cases after it are not run.
    ASSERT_TRUE(evaluation.compiled()) << c.formula;
    EXPECT_EQ(shown(evaluation.value()), c.expected) << c.formula;
    // An error value as the result is not a recorded error: #VALUE! is an ordinary outcome for
    // these cases.
    EXPECT_EQ(evaluation.error(), kNoError) << c.formula;
  }
}

}  // namespace

// Values from Gnumeric where it agrees; the 15-digit number texts, the
// exact comparison of EXACT and the ASCII-only case rules are this
// interpreter's own.
TEST(TextFunctionsTest, NumbersBooleansAndErrorsAreReadAsTheirTexts) {
  // The lengths follow from the 15-digit texts: 1/3 is "0.", then fifteen 3s, 17 characters, and
  // 0.1+0.2 is "0.3". A negative zero is read as "0", without a sign. EXACT doesn't turn its
  // arguments into texts first, so "1" and 1 differ. With two errors the first argument's is
  // returned.
  expectResults({
      {L"LEN(1234567.891)", L"11"},
      {L"LEN(2147483646.5+0.5)", L"10"},
      {L"LEN(1/3)", L"17"},
      {L"LEN(-0.5*0)", L"1"},
      {L"LEN(T(5))", L"0"},
      {L"LEN(TRUE)", L"4"},
      {L"LEN(0.1+0.2)", L"3"},
      {L"LEN(\"\u00E9\u4E2D\")", L"2"},
      {L"LEN(UNICHAR(200)&\"\U0001F600\")", L"2"},  // code points, not units
      {L"LEN(#N/A)", L"#N/A"},
      {L"LEFT(1234.5,3)", L"123"},
      {L"CONCATENATE(\"a\",1,TRUE)", L"a1TRUE"},
      {L"EXACT(\"1\",1)", L"FALSE"},
      {L"EXACT(\"a\",\"A\")", L"FALSE"},
      {L"EXACT(\"a\",\"a\")", L"TRUE"},
      {L"EXACT(1,1)", L"TRUE"},
      {L"EXACT(1/0,#N/A)", L"#DIV/0!"},
  });
}

TEST(TextFunctionsTest, CharactersAndCodes) {
  // CHAR cuts fractions before its range check, so 65.9 is 65 and 0.5 becomes the refused 0; it
  // doesn't convert the text "65". CODE does read a number as its text: 65 starts with "6", whose
  // code is 54. UNICHAR stops at 65535, but UNICODE can return a larger code point, such as
  // 128512.
  expectResults({
      {L"CHAR(65)", L"A"},
      {L"CHAR(65.9)", L"A"},
      {L"CHAR(\"65\")", L"#VALUE!"},
      {L"CHAR(0.5)", L"#VALUE!"},
      {L"CHAR(256)", L"#VALUE!"},
      {L"CHAR(1E10)", L"#VALUE!"},
      // The character of that value, also from 128 to 159 (the
      // spreadsheets' Windows-1252 characters are not taken: see
      // docs/formulas.md).
      {L"CHAR(128)", L"\u0080"},
      {L"CHAR(159)", L"\u009F"},
      {L"CODE(CHAR(233))", L"233"},
      {L"CODE(TRUE)", L"84"},
      {L"CODE(65)", L"54"},
      {L"CODE(\"\")", L"#VALUE!"},
      {L"CODE(UNICHAR(256))", L"#VALUE!"},  // no single-byte code
      {L"UNICHAR(65535)", L"\uFFFF"},
      {L"UNICHAR(65536)", L"#VALUE!"},
      {L"UNICHAR(0)", L"#VALUE!"},
      {L"UNICODE(\"A\")", L"65"},
      {L"UNICODE(\"\U0001F600\")", L"128512"},
      {L"UNICODE(\"\")", L"#VALUE!"},
  });
}

TEST(TextFunctionsTest, CaseSpacesAndCleaning) {
  // PROPER capitalizes a letter after anything that is not a letter, hence O'Neil and 3Rd, and
  // lowers the others. TRIM collapses blanks but keeps a tab. CLEAN drops the control characters
  // 9, 10, 127 and 159 and keeps 160, the no-break space.
  expectResults({
      {L"PROPER(\"o'neil\")", L"O'Neil"},
      {L"PROPER(\"3rd\")", L"3Rd"},
      {L"PROPER(\"hello WORLD\")", L"Hello World"},
      // Unicode's simple case mapping; letters of every script.
      {L"PROPER(\"\u00E9a\")", L"\u00C9a"},
      {L"PROPER(\"stra\u00DFe\")", L"Stra\u00DFe"},
      {L"PROPER(\"\u03B1\u03B2\u03B3 \u0394\u0395\")", L"\u0391\u03B2\u03B3 \u0394\u03B5"},
      {L"LOWER(\"ABC \u00C9\")", L"abc \u00E9"},
      {L"UPPER(\"abc \u00E9\")", L"ABC \u00C9"},
      {L"UPPER(\"stra\u00DFe\")", L"STRA\u00DFE"},  // no one-character upper case
      {L"UPPER(\"\u0434\u0430\")", L"\u0414\u0410"},
      {L"TRIM(\"  a   b  \")", L"a b"},
      {L"TRIM(\"   \")", L""},
      {L"TRIM(\" a\"&CHAR(9)&\"b \")", L"a\tb"},
      {L"CLEAN(\"a\"&CHAR(9)&\"b\"&CHAR(233))", L"ab\u00E9"},
      {L"CLEAN(CHAR(10)&\"x\"&CHAR(127)&CHAR(159)&CHAR(160))", L"x\u00A0"},
      {L"CLEAN(12.5)", L"12.5"},
      {L"T(\"a\")", L"a"},
      {L"T(TRUE)", L""},
      {L"T(#REF!)", L"#REF!"},
  });
}

TEST(TextFunctionsTest, Repetition) {
  // The sign of the count is tested before the fraction is cut: -0.5 is refused, although cutting
  // it first would give 0. The result may have at most 32767 characters, so ten characters fit
  // 3276 times (32760) but not 3277 times (32770).
  expectResults({
      {L"REPT(\"ab\",3)", L"ababab"},
      {L"REPT(\"ab\",2.9)", L"abab"},
      {L"REPT(\"ab\",0)", L""},
      {L"REPT(\"ab\",-1)", L"#VALUE!"},
      {L"REPT(\"ab\",-0.5)", L"#VALUE!"},
      {L"REPT(\"ab\",\"2\")", L"#VALUE!"},
      {L"REPT(\"a\",1E10)", L"#VALUE!"},
      {L"REPT(\"\",1E10)", L""},
      {L"REPT(#N/A,1/0)", L"#N/A"},
      {L"LEN(REPT(\"abcdefghij\",3276))", L"32760"},
      {L"REPT(\"abcdefghij\",3277)", L"#VALUE!"},
  });
}

TEST(TextFunctionsTest, SubstringsCountsAndStarts) {
  // Counts past the end are clipped to the text, while a negative count or a start of 0 gives
  // #VALUE!. A REPLACE that starts past the end appends, as position 10 of a six-character text
  // does. Numeric texts are accepted as counts and starts here. The length limit is met exactly by
  // 30000 + 2767 = 32767; one more character is refused.
  expectResults({
      {L"LEFT(\"abc\",2)", L"ab"},
      {L"LEFT(\"abc\",5)", L"abc"},
      {L"LEFT(\"abc\",0)", L""},
      {L"LEFT(\"abc\",-1)", L"#VALUE!"},
      {L"LEFT(\"abc\")", L"a"},
      {L"LEFT(\"abc\",\"2\")", L"ab"},
      {L"LEFT(\"abc\",\"x\")", L"#VALUE!"},
      {L"LEFT(\"abc\",1E10)", L"abc"},
      {L"RIGHT(\"abc\",2)", L"bc"},
      {L"RIGHT(\"abc\",0)", L""},
      {L"RIGHT(\"abc\")", L"c"},
      {L"MID(\"abcdef\",3,2)", L"cd"},
      {L"MID(\"abcdef\",5,10)", L"ef"},
      {L"MID(\"abcdef\",7,1)", L""},
      {L"MID(\"abcdef\",0,1)", L"#VALUE!"},
      {L"MID(\"abcdef\",2,-1)", L"#VALUE!"},
      {L"MID(\"abc\",1E10,1)", L""},
      {L"MID(\"abc\",\"2\",1)", L"b"},
      {L"REPLACE(\"abcdef\",3,2,\"XY\")", L"abXYef"},
      {L"REPLACE(\"abcdef\",10,1,\"XY\")", L"abcdefXY"},
      {L"REPLACE(\"abcdef\",3,0,\"XY\")", L"abXYcdef"},
      {L"REPLACE(\"abcdef\",0,1,\"XY\")", L"#VALUE!"},
      {L"REPLACE(\"abcdef\",2,1E10,\"XY\")", L"aXY"},
      {L"REPLACE(REPT(\"a\",30000),1,0,REPT(\"b\",2768))", L"#VALUE!"},
      {L"LEN(REPLACE(REPT(\"a\",30000),1,0,REPT(\"b\",2767)))", L"32767"},
  });
}

TEST(TextFunctionsTest, FindSearchAndSubstitute) {
  // FIND respects case and takes no text as its start, while SEARCH ignores case. SUBSTITUTE
  // continues after the end of each match: the second "aa" in "aaaa" starts at position 3, so
  // replacing it gives "aab", where overlapping matches would give "aba". The occurrence number is
  // cut to a whole number, so 1.9 means the first. Doubling 20000 characters makes 40000, over the
  // limit.
  expectResults({
      {L"FIND(\"b\",\"abcb\")", L"2"},
      {L"FIND(\"b\",\"abcb\",3)", L"4"},
      {L"FIND(\"B\",\"abc\")", L"#VALUE!"},
      {L"FIND(\"\",\"abc\")", L"1"},
      {L"FIND(\"\",\"abc\",3)", L"3"},
      {L"FIND(\"\",\"abc\",4)", L"#VALUE!"},
      {L"FIND(\"\",\"\")", L"#VALUE!"},
      {L"FIND(\"a\",\"abc\",0)", L"#VALUE!"},
      {L"FIND(\"a\",\"abc\",-1E10)", L"#VALUE!"},
      {L"FIND(\"a\",\"abc\",\"1\")", L"#VALUE!"},
      {L"SEARCH(\"B\",\"abc\")", L"2"},
      {L"SEARCH(#N/A,\"a*\")", L"#N/A"},
      {L"SUBSTITUTE(\"aaaa\",\"aa\",\"b\")", L"bb"},
      {L"SUBSTITUTE(\"aaaa\",\"aa\",\"b\",2)", L"aab"},
      {L"SUBSTITUTE(\"aaaa\",\"aa\",\"b\",3)", L"aaaa"},
      {L"SUBSTITUTE(\"aaaa\",\"aa\",\"b\",0)", L"#VALUE!"},
      {L"SUBSTITUTE(\"abc\",\"a\",\"x\",1.9)", L"xbc"},
      {L"SUBSTITUTE(\"abc\",\"\",\"x\",1)", L"xabc"},
      {L"SUBSTITUTE(\"abc\",\"\",\"x\",7)", L"xabc"},
      {L"SUBSTITUTE(\"abc\",\"\",\"x\")", L"abc"},
      {L"SUBSTITUTE(\"abc\",\"b\",\"x\",\"1\")", L"#VALUE!"},
      {L"SUBSTITUTE(\"abc\",\"b\",\"x\",1E10)", L"abc"},
      {L"SUBSTITUTE(REPT(\"a\",20000),\"a\",\"bb\")", L"#VALUE!"},
  });
}

// Wildcards in SEARCH, text starts and counts are answered here, without
// an interpreter error.
TEST(TextFunctionsTest, WildcardSearchesAndTextPositionsGiveValues) {
  // A tilde makes the next wildcard literal, so "~*" finds the star itself at position 2. A ?
  // needs one character to match, which is why "c?" fails at the end of "abc". The result is a
  // position in the whole text, not one relative to the start: "a?" from position 2 of "abab"
  // gives 3.
  const struct {
    const wchar_t* formula;
    const wchar_t* shown;
  } cases[] = {
      {L"SEARCH(\"a*\",\"abc\")", L"1"},
      {L"SEARCH(\"b?\",\"ABC\")", L"2"},
      {L"SEARCH(\"c?\",\"abc\")", L"#VALUE!"},
      {L"SEARCH(\"a*c\",\"xxabbc\")", L"3"},
      {L"SEARCH(\"~*\",\"a*b\")", L"2"},
      {L"SEARCH(\"a?\",\"abab\",2)", L"3"},
      {L"SEARCH(\"a\",\"abca\",\"2\")", L"4"},
      {L"SEARCH(\"a\",\"abc\",\"x\")", L"#VALUE!"},
      {L"REPLACE(\"abc\",\"2\",1,\"x\")", L"axc"},
      {L"REPLACE(\"abc\",1,\"2\",\"x\")", L"xc"},
      {L"REPLACE(\"abc\",\"one\",1,\"x\")", L"#VALUE!"},
  };
  for (const auto& c : cases) {
    FormulaEvaluation evaluation(c.formula);
    EXPECT_EQ(shown(evaluation.value()), c.shown) << c.formula;
    EXPECT_EQ(evaluation.error(), kNoError) << c.formula;
  }
}

TEST(TextFunctionsTest, JoiningValues) {
  // Array arguments are joined row by row. Several delimiters are used in turn and start over, so
  // four texts get -, + and - again. An error as the delimiter matters only once there are two
  // texts to join: "a" alone is returned as it is. A text such as "no" is accepted as the flag.
  expectResults({
      {L"CONCAT(\"a\",{1,2;3,4},TRUE)", L"a1234TRUE"},
      {L"CONCAT(1,#N/A,\"x\")", L"#N/A"},
      {L"CONCAT()", L""},
      {L"TEXTJOIN(\",\",TRUE,\"a\",\"\",\"b\")", L"a,,b"},  // an empty text is joined
      {L"TEXTJOIN({\"-\",\"+\"},TRUE,\"a\",\"b\",\"c\",\"d\")", L"a-b+c-d"},
      {L"TEXTJOIN({\"-\",\"+\"},TRUE,{\"a\",\"b\";\"c\",\"d\"})", L"a-b+c-d"},
      {L"TEXTJOIN(\",\",TRUE)", L"#N/A"},
      {L"TEXTJOIN(#N/A,TRUE,\"a\")", L"a"},
      {L"TEXTJOIN(#N/A,TRUE,\"a\",\"b\")", L"#N/A"},
      {L"TEXTJOIN(\"-\",\"no\",1,2)", L"1-2"},
  });
}

TEST(TextFunctionsTest, JoiningPassesOverEmptyValuesOnlyWhenAsked) {
  test::RuntimeValues values;
  const struct {
    // A reference, because the loop passes the address of this very value on to copiedArguments.
    Value& ignoreEmpty;
    const wchar_t* expected;
  } cases[] = {
      {values.boolean(true), L"a,b"},
      {values.boolean(false), L"a,,b"},
      {values.ofKind(kind::empty), L"a,,b"},  // an empty Value there means false
      {values.number(std::nan("")), L"a,b"},  // NaN counts as not 0
  };
  for (const auto& c : cases) {
    // fnTEXTJOIN reads its arguments from one contiguous array, so the separately made values are
    // copied into a vector first. The order is delimiter, flag, then the values to join.
    std::vector<Value> args = test::copiedArguments(
        values.context, {&values.text(L","), &c.ignoreEmpty, &values.text(L"a"),
                         &values.ofKind(kind::empty), &values.text(L"b")});
    Value out;
    const Value* r =
        fnTEXTJOIN(&out, static_cast<std::int32_t>(args.size()), args.data(), &values.context);
    // The result is read through the returned pointer, not from out.
    EXPECT_EQ(shown(*r), c.expected);
  }
}

TEST(TextFunctionsTest, AJoinedTextTooLongRecordsError29) {
  // Each pair makes 40000 characters, over the 32767 allowed. Unlike REPT or REPLACE, which give
  // #VALUE! with nothing recorded, the joining functions record an error as well.
  for (const wchar_t* formula : {L"CONCAT(REPT(\"a\",20000),REPT(\"b\",20000))",
                                 L"CONCATENATE(REPT(\"a\",20000),REPT(\"b\",20000))",
                                 L"TEXTJOIN(\"\",TRUE,REPT(\"a\",20000),REPT(\"b\",20000))"}) {
    FormulaEvaluation evaluation(formula);
    EXPECT_EQ(shown(evaluation.value()), L"#VALUE!") << formula;
    EXPECT_EQ(evaluation.error(), 29) << formula;
  }
}

TEST(TextFunctionsTest, TextBeforeAndAfterADelimiter) {
  // A negative instance counts from the end. An instance that doesn't occur gives #N/A, but one
  // larger than the text length gives #VALUE!: "a-b-c" has 5 characters, so 3 is the first kind
  // and 6 the second. The second overlapping "aa" in "aaaa" starts at position 2, which leaves "a"
  // before it. With the fifth argument set to 1, the end of the text counts as a delimiter. An
  // error in the text is passed on, while one in the instance becomes #VALUE!.
  expectResults({
      {L"TEXTBEFORE(\"a-b-c\",\"-\")", L"a"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",2)", L"a-b"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",-1)", L"a-b"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",-2)", L"a"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",3)", L"#N/A"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",3,,,\"none\")", L"none"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",0)", L"#VALUE!"},
      {L"TEXTBEFORE(\"a-b-c\",\"-\",6)", L"#VALUE!"},
      {L"TEXTAFTER(\"a-b-c\",\"-\")", L"b-c"},
      {L"TEXTAFTER(\"a-b-c\",\"-\",-1)", L"c"},
      {L"TEXTBEFORE(\"aaaa\",\"aa\",2)", L"a"},  // overlapping occurrences count
      {L"TEXTAFTER(\"aaaa\",\"aa\",2)", L""},    // they do not here
      {L"TEXTBEFORE(\"abc\",\"x\",1,0,1)", L"abc"},
      {L"TEXTBEFORE(\"abc\",\"x\",-1,0,1)", L""},
      {L"TEXTAFTER(\"abc\",\"x\",1,0,1)", L""},
      {L"TEXTAFTER(\"abc\",\"x\",-1,0,1)", L"abc"},
      {L"TEXTBEFORE(\"abc\",\"x\")", L"#N/A"},
      {L"TEXTBEFORE(\"abc\",\"\")", L""},
      {L"TEXTBEFORE(\"abc\",\"\",-1)", L"abc"},
      {L"TEXTAFTER(\"abc\",\"\")", L"abc"},
      {L"TEXTAFTER(\"abc\",\"\",-1)", L""},
      {L"TEXTBEFORE(\"aXb\",\"x\",1,1)", L"a"},
      {L"TEXTBEFORE(\"aXb\",\"x\",1,2)", L"#VALUE!"},
      {L"TEXTBEFORE(\"aXb\",\"x\",1,\"1\")", L"#VALUE!"},
      {L"TEXTBEFORE(\"a-b\",\"-\",#N/A)", L"#VALUE!"},
      {L"TEXTBEFORE(#N/A,\"-\")", L"#N/A"},
      {L"TEXTBEFORE(\"a-b\",\"-\",1E10)", L"#VALUE!"},
  });
}

TEST(TextFunctionsTest, DelimitersAndTextsOfAnyLengthAreTakenWhole) {
  // In the second case 300 dashes form a single delimiter, so just the "b" remains and the length
  // is 1.
  expectResults({
      {L"LEN(TEXTBEFORE(REPT(\"a\",20000)&\"|\"&REPT(\"b\",300),\"|\"))", L"20000"},
      {L"LEN(TEXTAFTER(REPT(\"a\",20000)&REPT(\"-\",300)&\"b\",REPT(\"-\",300)))", L"1"},
      {L"LEN(TEXTSPLIT(REPT(\"a\",300)&\",b\",\",\",\";\"))", L"{300,1}"},
  });
}

TEST(TextFunctionsTest, SplittingIntoRowsAndColumns) {
  // The second argument separates columns and the third rows; leaving out the third gives #VALUE!.
  // Short rows are filled with #N/A or with the sixth argument. Ignoring empty pieces doesn't
  // narrow the result: "a,,b" still has three columns, the last one filled. An #N/A given as the
  // filler becomes the whole result.
  expectResults({
      {L"TEXTSPLIT(\"a,b;c\",\",\",\";\")", L"{\"a\",\"b\";\"c\",#N/A}"},
      {L"TEXTSPLIT(\"a,b;c\",\",\",\";\",0,0,\"-\")", L"{\"a\",\"b\";\"c\",\"-\"}"},
      {L"TEXTSPLIT(\"a,,b\",\",\",\";\")", L"{\"a\",\"\",\"b\"}"},
      {L"TEXTSPLIT(\"a,,b\",\",\",\";\",1)", L"{\"a\",\"b\",#N/A}"},
      {L"TEXTSPLIT(\"aXbxc\",\"x\",\";\",0,1)", L"{\"a\",\"b\",\"c\"}"},
      {L"TEXTSPLIT(\"abc\",\",\",\";\")", L"{\"abc\"}"},
      {L"TEXTSPLIT(\"a,b\",\",\")", L"#VALUE!"},
      {L"TEXTSPLIT(\"a,b\",\",\",\"\")", L"#VALUE!"},
      {L"TEXTSPLIT(\"a,b\",\",\",\";\",2)", L"#VALUE!"},
      {L"TEXTSPLIT(\"a,b\",\",\",\";\",0,#N/A)", L"#VALUE!"},
      {L"TEXTSPLIT(\"a,b\",\",\",\";\",0,0,#N/A)", L"#N/A"},
  });
}

TEST(TextFunctionsTest, ArraysAreLiftedElementByElement) {
  // The result keeps the shape of the array argument, and a plain argument is reused for each
  // element: a column of two texts with one count gives a column of two.
  expectResults({
      {L"LEN({\"a\",\"bc\"})", L"{1,2}"},
      {L"CONCATENATE(\"a\",{1,2})", L"{\"a1\",\"a2\"}"},
      {L"LEFT({\"abc\";\"de\"},2)", L"{\"ab\";\"de\"}"},
  });
}

// Degree maps, dimension lists and dependency sets reach the analysis layer
// before any text work of the one- and two-argument functions, none of
// them with an error.
TEST(TextFunctionsTest, AnalysisKindsGoToTheAnalysisLayer) {
  test::RuntimeValues values;
  Value out;
  for (ValueKind k : {kind::dimensionList, kind::degreeMap, kind::dependencySet}) {
    Value& analysed = values.ofKind(k);
    const ErrorCode expected = kNoError;
    // The error is cleared before each call so that firstError speaks for that call alone. The
    // results of fnLEN and fnREPT are not looked at here.
    values.context.clearError(-1);
    fnLEN(&out, &analysed, &values.context);
    EXPECT_EQ(values.firstError(), expected) << k;
    values.context.clearError(-1);
    fnREPT(&out, &values.text(L"a"), &analysed, &values.context);
    EXPECT_EQ(values.firstError(), expected) << k;
    values.context.clearError(-1);
    // The argument-list functions hand over by the evaluation mode, not by
    // the kinds; in plain evaluation such a value is read as the empty text.
    std::vector<Value> args =
        test::copiedArguments(values.context, {&analysed, &values.integer(1)});
    EXPECT_EQ(shown(*fnLEFT(&out, 2, args.data(), &values.context)), L"") << k;
    EXPECT_EQ(values.firstError(), kNoError) << k;
  }
  // An error argument comes first.
  values.context.clearError(-1);
  // Shows that an error value comes back as the result and is not recorded in the context.
  EXPECT_EQ(shown(*fnLEN(&out, &values.error(errorvalue::ref), &values.context)), L"#REF!");
  EXPECT_EQ(values.firstError(), kNoError);
}

// A text that reaches the 32,768-character limit cannot be built by a
// formula; TRIM refuses it and leaves it as it is.
TEST(TextFunctionsTest, TrimRefusesTextsAtTheLengthLimit) {
  // The limit is tested on the length before trimming: this text is refused although it consists
  // of blanks that trimming would remove.
  std::wstring atLimit(32768, L' ');
  EXPECT_FALSE(trimText(atLimit));
  EXPECT_EQ(atLimit.size(), 32768u);
  // One character shorter is accepted. trimText works in place, so the same string then holds just
  // the x from position 100.
  std::wstring below(32767, L' ');
  below[100] = L'x';
  EXPECT_TRUE(trimText(below));
  EXPECT_EQ(below, L"x");
}
