/*
 * Feeds formula texts to the lexer and compares the tokens, values, flags and recorded errors that
 * come back. The fixture owns one context per test, and lexer() swaps in a fresh CFormulaLexer of
 * a chosen mode and version, while symbols, user functions and errors stay behind in the context.
 * tokens() and first() load a text into the current lexer, making a default one if there is none,
 * so a call of lexer(true) governs the reads after it. Because errors outlive a lexer, tests that
 * provoke several call clearError(-1) in between.
 */
#include "kelvomod/formula/CFormulaLexer.h"

#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CellRange.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace kelvo;
using K = FormulaTokenKind;

namespace {

using Tokens = std::vector<std::pair<K, std::wstring>>;

// A context as the compilers prepare it: a symbol table, a function table
// and a current symbol located at a cell, at which errors are recorded.
class LexerTest : public ::testing::Test {
 protected:
  // Both tables are built on the context before the symbol becomes current, so a lexer made later
  // finds them in place. The location given to the symbol is what errorIsLocated() later detects
  // on a recorded error.
  LexerTest() : current(L"current") {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    context.functionTable = std::make_unique<CFunctionTable>(&context);
    current.value.location = std::make_unique<CellLocation>();
    test::setRange(*current.value.location, {2, 5, 3, 5, 3});
    context.setCurrentSymbol(&current);
  }
  // Members are destroyed in reverse order, so the symbol goes before the context. Detaching it
  // here keeps the context from pointing at a dead symbol during its own destruction.
  ~LexerTest() override { context.setCurrentSymbol(nullptr); }

  // Destroys the previous lexer, so references to it or to its tokens must not be used after this
  // call. The defaults are spreadsheet mode and version 16, the first version in which "@" is an
  // operator.
  CFormulaLexer& lexer(bool modelMode = false, double version = 16) {
    lexer_ = std::make_unique<CFormulaLexer>(&context, version, modelMode);
    return *lexer_;
  }

  // Every token of the text up to and including End (or the first Invalid).
  Tokens tokens(const std::wstring& text, FunctionFrame* scope = nullptr) {
    // Reuses the lexer the test set up last, with its mode and settings. Only a test that never
    // called lexer() gets the default one here.
    CFormulaLexer& l = lexer_ ? *lexer_ : lexer();
    EXPECT_TRUE(l.setText(text));
    Tokens read;
    // The bound stops a lexer that never reaches End from hanging the test. A list cut off this
    // way lacks its final End and so fails the comparison in the caller.
    for (int guard = 0; guard < 200; ++guard) {
      // The kind and text are copied into the list before the next request, since the returned
      // reference is to a token the lexer keeps.
      const FormulaToken& t = l.nextToken(scope);
      read.emplace_back(t.kind, t.text);
      if (t.kind == K::End || t.kind == K::Invalid) break;
    }
    return read;
  }

  // The first token of the text.
  const FormulaToken& first(const std::wstring& text, FunctionFrame* scope = nullptr) {
    // Leaves the rest of the text unread, and the next setText starts afresh. The reference stays
    // tied to the lexer, so callers finish their checks on one token before they request another
    // or replace the lexer.
    CFormulaLexer& l = lexer_ ? *lexer_ : lexer();
    EXPECT_TRUE(l.setText(text));
    return l.nextToken(scope);
  }

  // The code counts only while the error count is above zero, so after clearError(-1) this gives
  // kNoError again, whatever code is stored.
  ErrorCode firstError() const { return context.errorCount > 0 ? context.errorCode : kNoError; }
  bool errorIsLocated() const { return context.errorLocation->isValid(); }

  Context context;
  Symbol current;

 private:
  // Empty until the first call of lexer(), tokens() or first().
  std::unique_ptr<CFormulaLexer> lexer_;
};

}  // namespace

TEST_F(LexerTest, SpreadsheetFormulasSplitIntoTokenKinds) {
  struct Case {
    const wchar_t* text;
    Tokens expected;
  };
  // Token texts are lower case, and a name becomes a FunctionName when a "(" follows it, as in
  // "SU\r\nM(1)", where the line break is dropped first. A dot inside a name belongs to it, so
  // "x.y" is one token, but after ")" there is no name to continue and "(a).b" yields a Dot. The
  // blank in "A1 +B1" is read as a possible continuation and then cut, which leaves "a1".
  const Case cases[] = {
      {L"SUM(A1:B2, 3)",
       {{K::FunctionName, L"sum"},
        {K::LeftParen, L"("},
        {K::Name, L"a1:b2"},
        {K::Comma, L","},
        {K::Number, L"3"},
        {K::RightParen, L")"},
        {K::End, L""}}},
      {L"1+2-3*4/5^6%&x",
       {{K::Number, L"1"},
        {K::Plus, L"+"},
        {K::Number, L"2"},
        {K::Minus, L"-"},
        {K::Number, L"3"},
        {K::Multiply, L"*"},
        {K::Number, L"4"},
        {K::Divide, L"/"},
        {K::Number, L"5"},
        {K::Power, L"^"},
        {K::Number, L"6"},
        {K::Percent, L"%"},
        {K::Concat, L"&"},
        {K::Name, L"x"},
        {K::End, L""}}},
      {L"a<=b<>c>=d=e<f>g",
       {{K::Name, L"a"},
        {K::LessEqual, L"<="},
        {K::Name, L"b"},
        {K::NotEqual, L"<>"},
        {K::Name, L"c"},
        {K::GreaterEqual, L">="},
        {K::Name, L"d"},
        {K::Equal, L"="},
        {K::Name, L"e"},
        {K::Less, L"<"},
        {K::Name, L"f"},
        {K::Greater, L">"},
        {K::Name, L"g"},
        {K::End, L""}}},
      // No blank may stand inside a two-character operator.
      {L"a< >b",
       {{K::Name, L"a"}, {K::Less, L"<"}, {K::Greater, L">"}, {K::Name, L"b"}, {K::End, L""}}},
      // A range whose second end is a call splits at the colon.
      {L"A1:OFFSET(B1,1,1)",
       {{K::Name, L"a1"},
        {K::Colon, L":"},
        {K::FunctionName, L"offset"},
        {K::LeftParen, L"("},
        {K::Name, L"b1"},
        {K::Comma, L","},
        {K::Number, L"1"},
        {K::Comma, L","},
        {K::Number, L"1"},
        {K::RightParen, L")"},
        {K::End, L""}}},
      // Sheet-, book- and structured-reference names are single names.
      {L"'My Sheet'!A1+1",
       {{K::Name, L"'my sheet'!a1"}, {K::Plus, L"+"}, {K::Number, L"1"}, {K::End, L""}}},
      {L"'It''s'!B2", {{K::Name, L"'it's'!b2"}, {K::End, L""}}},
      {L"[Book1.xlsx]Sheet1!$A$1:$B$3",
       {{K::Name, L"[book1.xlsx]sheet1!$a$1:$b$3"}, {K::End, L""}}},
      {L"Table1[[#Headers],[Col 1]]", {{K::Name, L"table1[[#headers],[col 1]]"}, {K::End, L""}}},
      {L"SUM(Table1[Col])",
       {{K::FunctionName, L"sum"},
        {K::LeftParen, L"("},
        {K::Name, L"table1[col]"},
        {K::RightParen, L")"},
        {K::End, L""}}},
      // Line breaks are invisible, also inside a name.
      {L"\nSU\r\nM(1)",
       {{K::FunctionName, L"sum"},
        {K::LeftParen, L"("},
        {K::Number, L"1"},
        {K::RightParen, L")"},
        {K::End, L""}}},
      {L"(a).b",
       {{K::LeftParen, L"("},
        {K::Name, L"a"},
        {K::RightParen, L")"},
        {K::Dot, L"."},
        {K::Name, L"b"},
        {K::End, L""}}},
      // Spreadsheet names may hold blanks and dots.
      {L"a . b", {{K::Name, L"a . b"}, {K::End, L""}}},
      {L"x.y", {{K::Name, L"x.y"}, {K::End, L""}}},
      {L"@A1", {{K::At, L"@"}, {K::Name, L"a1"}, {K::End, L""}}},
      {L"\"a\"\"b\"&\"\"", {{K::Text, L"a\"b"}, {K::Concat, L"&"}, {K::Text, L""}, {K::End, L""}}},
      {L"café", {{K::Name, L"café"}, {K::End, L""}}},
      {L"#REF", {{K::Name, L"#ref"}, {K::End, L""}}},
      {L"  ", {{K::End, L""}}},
      // A name of letters and digits ends at an operator, and goes on over
      // what may continue a name: a blank, a line break, a colon, a bang.
      {L"MOD(53*A2,17)-C2/D2",
       {{K::FunctionName, L"mod"},
        {K::LeftParen, L"("},
        {K::Number, L"53"},
        {K::Multiply, L"*"},
        {K::Name, L"a2"},
        {K::Comma, L","},
        {K::Number, L"17"},
        {K::RightParen, L")"},
        {K::Minus, L"-"},
        {K::Name, L"c2"},
        {K::Divide, L"/"},
        {K::Name, L"d2"},
        {K::End, L""}}},
      {L"A1 +B1", {{K::Name, L"a1"}, {K::Plus, L"+"}, {K::Name, L"b1"}, {K::End, L""}}},
      {L"A\n1+x1<>y",
       {{K::Name, L"a1"},
        {K::Plus, L"+"},
        {K::Name, L"x1"},
        {K::NotEqual, L"<>"},
        {K::Name, L"y"},
        {K::End, L""}}},
      {L"A1:B2&Data!C3",
       {{K::Name, L"a1:b2"}, {K::Concat, L"&"}, {K::Name, L"data!c3"}, {K::End, L""}}},
  };
  for (const Case& c : cases) {
    // A new lexer for each row keeps lexer state from leaking between rows. The context is shared
    // and not cleared, so an error recorded by one row also fails the kNoError check of the rows
    // after it.
    lexer();
    EXPECT_EQ(tokens(c.text), c.expected) << c.text;
    EXPECT_EQ(firstError(), kNoError) << c.text;
  }
}

TEST_F(LexerTest, NamesKeepTheirWrittenFormAndFlags) {
  // "text" is the lower-case form used for comparison, while "writtenForm" keeps the spelling of
  // the formula. Blanks between the quotes of a sheet name do not set innerBlank.
  const FormulaToken& sheet = first(L"'My Sheet'!A1");
  EXPECT_EQ(sheet.text, L"'my sheet'!a1");
  EXPECT_EQ(sheet.writtenForm, L"'My Sheet'!A1");
  EXPECT_FALSE(sheet.innerBlank) << "the blank is quoted";

  // The "#" after the name is consumed as a flag and does not appear in the text, so "A1#"
  // compares equal to "a1".
  const FormulaToken& spill = first(L"A1#");
  EXPECT_EQ(spill.kind, K::Name);
  EXPECT_EQ(spill.text, L"a1");
  EXPECT_TRUE(spill.spill);

  // Read straight after the spill case on the same lexer, so a spill flag left over from "A1#"
  // would show up here.
  const FormulaToken& blank = first(L"Total Sales");
  EXPECT_EQ(blank.text, L"total sales");
  EXPECT_TRUE(blank.innerBlank);
  EXPECT_FALSE(blank.spill) << "flags are cleared by every request";

  // The blank before "(" does not stop the name from being a call. It is dropped from writtenForm,
  // and start still gives the offset of the "S".
  const FormulaToken& call = first(L"SUM (1)");
  EXPECT_EQ(call.kind, K::FunctionName);
  EXPECT_EQ(call.writtenForm, L"SUM");
  EXPECT_FALSE(call.innerBlank) << "a trailing blank is cut";
  EXPECT_EQ(call.start, 0u);
}

TEST_F(LexerTest, FunctionNamesCarryTheLookupOfTheFunctionTable) {
  CFormulaLexer& l = lexer();
  // Two spellings of one unknown function stand around a known one, so the test can tell a second
  // entry in the table from a second use of the first.
  ASSERT_TRUE(l.setText(L"MyFn(1)+ABS(2)+myfn(3)+cell(4)"));
  struct Expected {
    BuiltinCode code;
    const wchar_t* written;
    bool userDefined;
  };
  // Code -1 goes with functions that have a user entry. Code 0 is a real built-in, here "cell", so
  // a test for "code > 0" would not separate the two groups.
  const Expected calls[] = {
      {-1, L"MyFn", true}, {1, L"ABS", false}, {-1, L"myfn", true}, {0, L"cell", false}};
  std::size_t seen = 0;
  for (const FormulaToken* t = &l.nextToken(nullptr); t->kind != K::End;
       t = &l.nextToken(nullptr)) {
    if (t->kind != K::FunctionName) continue;
    // Guards the index in the next statement: a surplus FunctionName ends the test instead of
    // reading past the array. Too few are caught by the count after the loop.
    ASSERT_LT(seen, std::size(calls));
    const Expected& e = calls[seen++];
    EXPECT_EQ(t->functionInfo.code, e.code) << e.written;
    // The spelling belongs to the single use, not to the shared entry: the first call reports
    // "MyFn" and the third "myfn".
    EXPECT_EQ(t->functionInfo.writtenName, e.written);
    EXPECT_EQ(t->functionInfo.userEntry != nullptr, e.userDefined) << e.written;
  }
  EXPECT_EQ(seen, std::size(calls));
  // "MyFn" and "myfn" share one entry, so the lookup ignores case.
  EXPECT_EQ(context.functionTable->userCount(), 1);
}

TEST_F(LexerTest, LiteralNamesAreConstantsWithTheirValues) {
  struct Case {
    const wchar_t* text;
    ValueKind kind;
    double number;
  };
  auto error = [](ErrorValueCode code) { return errorValueToNumber(code); };
  // Letter case does not matter, as the two spellings of #DIV/0! show, and a sheet prefix before
  // #REF! still gives the plain error constant. The booleans carry 0 and 1 as their number.
  const Case cases[] = {
      {L"FALSE", kind::boolean, 0},
      {L"true", kind::boolean, 1},
      {L"#NULL!", kind::error, error(errorvalue::null)},
      {L"#DIV/0!", kind::error, -536608761},
      {L"#div/0!", kind::error, -536608761},
      {L"#VALUE!", kind::error, error(errorvalue::value)},
      {L"#REF!", kind::error, error(errorvalue::ref)},
      {L"#NAME?", kind::error, error(errorvalue::name)},
      {L"#NUM!", kind::error, error(errorvalue::num)},
      {L"#N/A", kind::error, error(errorvalue::na)},
      {L"#CALC!", kind::error, error(errorvalue::calc)},
      {L"#FIELD!", kind::error, error(errorvalue::field)},
      {L"#SPILL!", kind::error, error(errorvalue::spill)},
      {L"Sheet1!#REF!", kind::error, error(errorvalue::ref)},
  };
  for (const Case& c : cases) {
    const FormulaToken& t = first(c.text);
    EXPECT_EQ(t.kind, K::Constant) << c.text;
    EXPECT_EQ(t.value.kind, c.kind) << c.text;
    EXPECT_EQ(t.value.number, c.number) << c.text;
  }
  EXPECT_EQ(firstError(), kNoError);
  // Most error rows take their expected value from errorValueToNumber itself. This check ties that
  // function to the same fixed number that the #DIV/0! rows demand of the lexer.
  EXPECT_EQ(errorValueToNumber(errorvalue::div0), -536608761);
}

// Names that share a literal's first character or its length, but are no
// literal, stay names.
TEST_F(LexerTest, NamesCloseToALiteralStayNames) {
  // "falsy" and "truth" have the five characters of "false", and "TRUE1" starts with a whole
  // literal. In "tru+1" the text has five characters but the name ends after three, so the length
  // must be taken from the name and not from the text.
  for (const wchar_t* text :
       {L"t", L"f", L"fals", L"falsy", L"truth", L"TRUE1", L"A1234", L"REF", L"tru+1"}) {
    const FormulaToken& t = first(text);
    EXPECT_EQ(t.kind, K::Name) << text;
    // An empty value also shows that nothing is carried over from an earlier token, since the loop
    // keeps using one lexer.
    EXPECT_EQ(t.value.kind, kind::empty) << text;
  }
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(LexerTest, NumbersGiveIntegersOrNumbersAndTheirCanonicalText) {
  struct Case {
    const wchar_t* text;
    ValueKind kind;
    double value;  // written as a C++ literal, converted by the compiler
    const wchar_t* canonical;
  };
  // A literal without point or exponent is an integer up to 2147483647; "1." and "1E3" are numbers
  // although their values are whole. The canonical text drops leading zeros and otherwise shows
  // six significant digits, except for integers up to 2147483646, which are written in full. So
  // 2147483647 is still of integer kind but already reads "2.14748e+09".
  const Case cases[] = {
      {L"42", kind::integer, 42, L"42"},
      {L"007", kind::integer, 7, L"7"},
      {L"0", kind::integer, 0, L"0"},
      {L"00", kind::integer, 0, L"0"},
      {L"999999999", kind::integer, 999999999, L"999999999"},
      {L"1000000000", kind::integer, 1000000000, L"1000000000"},
      {L"1.", kind::number, 1, L"1"},
      {L".5", kind::number, 0.5, L"0.5"},
      {L"0.3", kind::number, 0.3, L"0.3"},
      {L"2147483646", kind::integer, 2147483646, L"2147483646"},
      {L"2147483647", kind::integer, 2147483647, L"2.14748e+09"},
      {L"2147483648", kind::number, 2147483648.0, L"2.14748e+09"},
      {L"1E3", kind::number, 1000, L"1000"},
      {L"1.5e-3", kind::number, 1.5e-3, L"0.0015"},
      {L"2.5E+10", kind::number, 2.5e10, L"2.5e+10"},
      {L"123456789012345678901", kind::number, 123456789012345678901.0, L"1.23457e+20"},
      {L"0.5e-307", kind::number, 0.5e-307, L"5e-308"},
      {L"1e306", kind::number, 1e306, L"1e+306"},
      // Every literal whose rounded value is finite is accepted: up to the
      // largest double, and below the normal range with its subnormal value
      // or 0.
      {L"1E+307", kind::number, 1e307, L"1e+307"},
      {L"1E+308", kind::number, 1e308, L"1e+308"},
      {L"10E+306", kind::number, 1e307, L"1e+307"},
      {L"0.1E+308", kind::number, 1e307, L"1e+307"},
      {L"0000001e305", kind::number, 1e305, L"1e+305"},
      {L"17976931348623157E+292", kind::number, 1.7976931348623157e308, L"1.79769e+308"},
      {L"1E-309", kind::number, 1e-309, L"1e-309"},
      {L"0.0001e-305", kind::number, 1e-309, L"1e-309"},
      {L"1E-400", kind::number, 0, L"0"},
  };
  for (const Case& c : cases) {
    const FormulaToken& t = first(c.text);
    EXPECT_EQ(t.kind, K::Number) << c.text;
    EXPECT_EQ(t.value.kind, c.kind) << c.text;
    // Compares doubles exactly, so the lexer must round a literal just as the compiler does; an
    // error in the last bit fails. This matters at the edges, such as 17976931348623157E+292, the
    // largest double, and the subnormal 1E-309.
    EXPECT_EQ(t.value.number, c.value) << c.text;
    EXPECT_EQ(t.text, c.canonical) << c.text;
  }
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(LexerTest, LexerErrorsAreRecordedWithOrWithoutLocation) {
  struct Case {
    const wchar_t* text;
    bool modelMode;
    double version;
    ErrorCode code;
    bool located;  // at the current symbol
  };
  // One character over the limit of 255. Both strings are named variables because the table below
  // stores only their c_str() pointers, which must stay valid through the loop.
  const std::wstring longName(256, L'n');
  // The 256 characters are counted between the quotes; the quotes themselves do not count.
  const std::wstring longText = L"\"" + std::wstring(256, L't') + L"\"";
  // The location does not follow from the code alone: kErrorInvalidArray is located for "{1,2;3}"
  // but not for "{1 2}". The digit limit is hit by 22 digits, counted across the decimal point in
  // 1234567890.123456789012 (10 + 12) and also applied to an exponent, while the number test
  // accepts 21. 17976931348623159E+292 lies just far enough above the largest double to round to
  // infinity.
  const Case cases[] = {
      {L"1;2", false, 16, kErrorInvalidToken, true},
      {L"@A1", false, 15, kErrorInvalidToken, true},  // "@" is an operator from version 16 on
      {L"a~b", false, 16, kErrorInvalidToken, true},
      {longName.c_str(), false, 16, kErrorInvalidToken, true},
      {longName.c_str(), true, 16, kErrorInvalidToken, true},
      {longText.c_str(), false, 16, kErrorInvalidToken, true},
      {L"\"abc", false, 16, kErrorUnexpectedEndOfFormula, false},
      {L"{1,2", false, 16, kErrorUnexpectedEndOfFormula, false},
      {L"{1,2;3}", false, 16, kErrorInvalidArray, true},
      {L"{}", false, 16, kErrorInvalidArray, true},
      {L"{1 2}", false, 16, kErrorInvalidArray, false},
      {L"{- 1,-x}", false, 16, kErrorInvalidNumber, false},
      {L"1e+", false, 16, kErrorInvalidExponent, false},
      {L"2E", false, 16, kErrorInvalidExponent, false},
      {L"1234567890123456789012", false, 16, kErrorTooManyDigits, false},
      {L"1234567890.123456789012", false, 16, kErrorTooManyDigits, false},
      {L"1e1234567890123456789012", false, 16, kErrorTooManyDigits, false},
      // Literals whose rounded value is not finite.
      {L"1e309", false, 16, kErrorRealOutOfRange, false},
      {L"17976931348623159E+292", false, 16, kErrorRealOutOfRange, false},
      {L"0.01e311", false, 16, kErrorRealOutOfRange, false},
      {L"1e99999", false, 16, kErrorRealOutOfRange, false},
      {L":a", true, 16, kErrorRangeOperatorUnsupported, true},
  };
  for (const Case& c : cases) {
    // The rows share one context, so the record of the previous row has to go before this row's
    // code and location can be checked.
    context.clearError(-1);
    lexer(c.modelMode, c.version);
    // Stops at the first Invalid token, so the two checks below see the error before the rest of
    // the text is read.
    Tokens read = tokens(c.text);
    EXPECT_EQ(firstError(), c.code) << c.text;
    EXPECT_EQ(errorIsLocated(), c.located) << c.text;
    // Reading goes on to the end of the text after any error.
    CFormulaLexer& l = lexer(c.modelMode, c.version);
    ASSERT_TRUE(l.setText(c.text));
    // The longest text in the table has 258 characters, so a lexer that consumes at least one per
    // request ends well below 600. Reaching the bound means that it no longer advances after an
    // error.
    int guard = 0;
    while (l.nextToken(nullptr).kind != K::End) ASSERT_LT(++guard, 600) << c.text;
  }
}

TEST_F(LexerTest, TokenTextsStopAt255Characters) {
  const std::wstring name(255, L'n');
  // The extra parentheses around the expected list are needed: without them the macro would split
  // its arguments at the commas inside the braces.
  EXPECT_EQ(tokens(name), (Tokens{{K::Name, name}, {K::End, L""}}));
  EXPECT_EQ(tokens(name + L"+1"),
            (Tokens{{K::Name, name}, {K::Plus, L"+"}, {K::Number, L"1"}, {K::End, L""}}));
  const std::wstring text(255, L't');
  EXPECT_EQ(tokens(L"\"" + text + L"\""), (Tokens{{K::Text, text}, {K::End, L""}}));
  EXPECT_EQ(firstError(), kNoError);

  // A doubled quote counts as one character of the text.
  const std::wstring quoted = std::wstring(254, L't') + L"\"\"";
  EXPECT_EQ(first(L"\"" + quoted + L"\"").text, std::wstring(254, L't') + L"\"");
  EXPECT_EQ(firstError(), kNoError);
  EXPECT_EQ(first(L"\"" + quoted + L"x\"").kind, K::Invalid);
  EXPECT_EQ(firstError(), kErrorInvalidToken);
  context.clearError(-1);
  EXPECT_EQ(first(std::wstring(256, L'n') + L"+1").kind, K::Invalid);
  EXPECT_EQ(firstError(), kErrorInvalidToken);

  // In model mode a quoted sheet name and the name after it together stay
  // within the limit.
  context.clearError(-1);
  // The first() calls below reuse this lexer and so run in model mode.
  lexer(true);
  // With quotes and bang, the first name comes to 200 + 3 + 50 = 253 characters and is accepted.
  // The second comes to 263 and is refused, although neither of its parts is too long alone.
  const std::wstring sheet(200, L's');
  EXPECT_EQ(first(L"'" + sheet + L"'!" + std::wstring(50, L'a')).kind, K::Name);
  EXPECT_EQ(firstError(), kNoError);
  EXPECT_EQ(first(L"'" + sheet + L"'!" + std::wstring(60, L'a')).kind, K::Invalid);
  EXPECT_EQ(firstError(), kErrorInvalidToken);
}

// A line break written in a text is passed over; in model text the escape
// of one (which model text keeps in its formulas' texts) is the line break.
// Outside model text the escape is six characters, as is one after an
// unescaped backslash.
TEST_F(LexerTest, ModelModeTextsReadEscapedLineBreaks) {
  const struct {
    bool modelMode;
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {true, L"\"a\\u000ab\\u000D\\u000Ac\"", L"a\nb\r\nc"},
      {true, L"\"a\nb\r\\u000\na\"", L"ab\\u000a"},
      {true, L"\"\\\\u000a|\\\\\\u000a|\\u000b|\\u00a\"", L"\\\\u000a|\\\\\n|\\u000b|\\u00a"},
      {true, L"\"\\u000a\"\"\\u000d\"", L"\n\"\r"},
      {false, L"\"a\\u000ab\"", L"a\\u000ab"},
  };
  for (const auto& c : cases) {
    // The mode is fixed when a lexer is made, so each row needs its own.
    lexer(c.modelMode);
    EXPECT_EQ(tokens(c.text), (Tokens{{K::Text, c.expected}, {K::End, L""}})) << c.text;
    EXPECT_EQ(firstError(), kNoError) << c.text;
  }
}

TEST_F(LexerTest, ModelModeNamesHoldBlanksAndDots) {
  // Known symbols decide where a model name ends. With "x" and "rec" in the table, "x in list" and
  // "rec.Field" split after the first word, while "y in list" and "other.Field" stay whole.
  context.symbolTable->findOrInsert(L"x");
  context.symbolTable->findOrInsert(L"rec");
  struct Case {
    const wchar_t* text;
    Tokens expected;
  };
  // Several forms read differently here than in spreadsheet mode: a single-quoted string is a Text
  // unless "!" follows, a quoted sheet name keeps its letter case, and a name before "[" becomes
  // an IndexedName with the bracket as a token of its own. Dots next to a colon are dropped, so
  // "a.:.b" is "a:b".
  const Case cases[] = {
      {L"Total Sales*2",
       {{K::Name, L"total sales"}, {K::Multiply, L"*"}, {K::Number, L"2"}, {K::End, L""}}},
      {L"x in list", {{K::Name, L"x"}, {K::In, L"in"}, {K::Name, L"list"}, {K::End, L""}}},
      {L"y in list", {{K::Name, L"y in list"}, {K::End, L""}}},
      {L"IN", {{K::In, L"in"}, {K::End, L""}}},
      {L"rec.Field", {{K::Name, L"rec"}, {K::Dot, L"."}, {K::Name, L"field"}, {K::End, L""}}},
      {L"other.Field", {{K::Name, L"other.field"}, {K::End, L""}}},
      {L"a.:b", {{K::Name, L"a:b"}, {K::End, L""}}},
      {L"a:.b", {{K::Name, L"a:b"}, {K::End, L""}}},
      {L"a.:.b", {{K::Name, L"a:b"}, {K::End, L""}}},
      {L"Cost[2]",
       {{K::IndexedName, L"cost"},
        {K::LeftBracket, L"["},
        {K::Number, L"2"},
        {K::RightBracket, L"]"},
        {K::End, L""}}},
      {L"sum (1)",
       {{K::FunctionName, L"sum"},
        {K::LeftParen, L"("},
        {K::Number, L"1"},
        {K::RightParen, L")"},
        {K::End, L""}}},
      {L"'it''s'&\"ok\"", {{K::Text, L"it's"}, {K::Concat, L"&"}, {K::Text, L"ok"}, {K::End, L""}}},
      {L"'My Sheet'!A1", {{K::Name, L"'My Sheet'!a1"}, {K::End, L""}}},
      {L"#N/A", {{K::Constant, L"#n/a"}, {K::End, L""}}},
      {L"v#", {{K::Name, L"v"}, {K::End, L""}}},
  };
  for (const Case& c : cases) {
    lexer(true);
    EXPECT_EQ(tokens(c.text), c.expected) << c.text;
    EXPECT_EQ(firstError(), kNoError) << c.text;
  }
  // Still uses the model mode lexer made for the last row of the table.
  EXPECT_EQ(first(L"Total Sales").writtenForm, L"Total Sales");
  // "X" matches the symbol "x", so the lookup ignores case, and the written form covers only the
  // part up to the split.
  EXPECT_EQ(first(L"X in list").writtenForm, L"X");
}

TEST_F(LexerTest, BracketScopeAppliesModelNameRulesToSpreadsheetFormulas) {
  // The member "rec" does for this scope what an entry in the symbol table does in model mode: it
  // makes the dot end the name.
  FunctionFrame bracketScope(L"scope", CFormulaLexer::kBracketScopeKind);
  ASSERT_NE(bracketScope.addMember(L"rec", &context), nullptr);
  // A frame of another kind serves as the contrast. With it, "rec.A[1]" reads the same as with no
  // scope at all.
  FunctionFrame letScope(L"let", framekind::let);

  // Spreadsheet mode, so a model rule seen below can come only from the scope passed in.
  lexer();
  EXPECT_EQ(tokens(L"rec.A[1]", &bracketScope), (Tokens{{K::Name, L"rec"},
                                                        {K::Dot, L"."},
                                                        {K::IndexedName, L"a"},
                                                        {K::LeftBracket, L"["},
                                                        {K::Number, L"1"},
                                                        {K::RightBracket, L"]"},
                                                        {K::End, L""}}));
  EXPECT_EQ(tokens(L"rec.A[1]", &letScope), (Tokens{{K::Name, L"rec.a[1]"}, {K::End, L""}}));
  EXPECT_EQ(tokens(L"rec.A[1]"), (Tokens{{K::Name, L"rec.a[1]"}, {K::End, L""}}));
  EXPECT_EQ(firstError(), kNoError);

  // The list has no End because tokens() stops at the first Invalid. It is the error that ":a"
  // gives in model mode.
  EXPECT_EQ(tokens(L":b", &bracketScope), (Tokens{{K::Invalid, L":"}}));
  EXPECT_EQ(firstError(), kErrorRangeOperatorUnsupported);
}

TEST_F(LexerTest, NamesAsTextTurnsPlainNamesIntoTexts) {
  for (bool modelMode : {false, true}) {
    CFormulaLexer& l = lexer(modelMode);
    // The setting belongs to the lexer and outlasts setText, which tokens() calls afterwards.
    l.setNamesAsText(true);
    // Only a name without "(" is turned into a text. "abs" stays a function, while "TRUE" loses
    // its meaning as a boolean constant and comes out as the text "true".
    EXPECT_EQ(tokens(L"Sum,abs(1),TRUE"), (Tokens{{K::Text, L"sum"},
                                                  {K::Comma, L","},
                                                  {K::FunctionName, L"abs"},
                                                  {K::LeftParen, L"("},
                                                  {K::Number, L"1"},
                                                  {K::RightParen, L")"},
                                                  {K::Comma, L","},
                                                  {K::Text, L"true"},
                                                  {K::End, L""}}))
        << modelMode;
    // Switched back on the same lexer, to show that the effect ends with the setting.
    l.setNamesAsText(false);
    EXPECT_EQ(tokens(L"Sum"), (Tokens{{K::Name, L"sum"}, {K::End, L""}}));
  }
}

TEST_F(LexerTest, ArrayConstantsBecomeArrayValues) {
  const FormulaToken& t = first(L"{1,2;3,4}+1");
  // The kind and shape are asserted, not just expected, because the statements after them
  // dereference the array and index into it.
  ASSERT_EQ(t.kind, K::Array);
  // The token text is "ar_" followed by the element texts row by row with no separators, so it
  // does not reveal the shape of the array.
  EXPECT_EQ(t.text, L"ar_1234");
  ASSERT_EQ(t.value.kind, kind::array);
  ASSERT_EQ(t.value.array->rows, 2);
  ASSERT_EQ(t.value.array->columns, 2);
  for (std::int32_t r = 0; r < 2; ++r)
    for (std::int32_t c = 0; c < 2; ++c) {
      EXPECT_EQ(t.value.array->at(r, c).kind, kind::integer);
      // Row by row the values run 1, 2, 3, 4; the element at row 1, column 0 gives 2 * 1 + 0 + 1 =
      // 3.
      EXPECT_EQ(t.value.array->at(r, c).number, 2 * r + c + 1);
    }

  // For a text element only "text" is compared, for other kinds only "number"; the unused field
  // holds a filler.
  struct Element {
    ValueKind kind;
    double number;
    const wchar_t* text;
  };
  struct Case {
    const wchar_t* formula;
    bool modelMode;
    std::int32_t rows;
    std::int32_t columns;
    std::vector<Element> elements;  // row by row
    const wchar_t* tokenText;
  };
  const double na = errorValueToNumber(errorvalue::na);
  // Booleans enter the token text as 1 or 0 and numbers with six significant digits. #N/A and
  // #DIV/0! therefore both show as -5.36609e+08, and the last row's trailing 0 is its "false". A
  // sign is part of its element, and blanks around elements and separators are skipped.
  const Case cases[] = {
      {L"{TRUE,#N/A}",
       false,
       1,
       2,
       {{kind::boolean, 1, L""}, {kind::error, na, L""}},
       L"ar_1-5.36609e+08"},
      {L"{ -1 , -2.5 ; .5 , 1E2 }",
       false,
       2,
       2,
       {{kind::integer, -1, L""},
        {kind::number, -2.5, L""},
        {kind::number, 0.5, L""},
        {kind::number, 100, L""}},
       L"ar_-1-2.50.5100"},
      // Quoted separators stay inside their texts.
      {L"{\"a,b\",\"c;d\"}",
       false,
       1,
       2,
       {{kind::text, 0, L"a,b"}, {kind::text, 0, L"c;d"}},
       L"ar_a,bc;d"},
      {L"{\"x\";\"y,z\"}",
       false,
       2,
       1,
       {{kind::text, 0, L"x"}, {kind::text, 0, L"y,z"}},
       L"ar_xy,z"},
      {L"{'a;b','}'}", true, 1, 2, {{kind::text, 0, L"a;b"}, {kind::text, 0, L"}"}}, L"ar_a;b}"},
      // Quoted digits stay texts.
      {L"{\"12\",\"1.5\",\"abc\"}",
       false,
       1,
       3,
       {{kind::text, 0, L"12"}, {kind::text, 0, L"1.5"}, {kind::text, 0, L"abc"}},
       L"ar_121.5abc"},
      {L"{#DIV/0!;false}",
       false,
       2,
       1,
       {{kind::error, errorValueToNumber(errorvalue::div0), L""}, {kind::boolean, 0, L""}},
       L"ar_-5.36609e+080"},
  };
  for (const Case& c : cases) {
    lexer(c.modelMode);
    const FormulaToken& a = first(c.formula);
    ASSERT_EQ(a.kind, K::Array) << c.formula;
    EXPECT_EQ(a.text, c.tokenText) << c.formula;
    ASSERT_EQ(a.value.array->rows, c.rows) << c.formula;
    ASSERT_EQ(a.value.array->columns, c.columns) << c.formula;
    for (std::size_t i = 0; i < c.elements.size(); ++i) {
      // Turns the running index into row and column: with two columns, element 3 is at row 3 / 2 =
      // 1, column 3 % 2 = 1. The shape asserted above keeps both in range.
      const Value& e = a.value.array->at(static_cast<std::int32_t>(i) / c.columns,
                                         static_cast<std::int32_t>(i) % c.columns);
      EXPECT_EQ(e.kind, c.elements[i].kind) << c.formula << " element " << i;
      if (e.kind == kind::text)
        EXPECT_EQ(e.text, c.elements[i].text) << c.formula;
      else
        EXPECT_EQ(e.number, c.elements[i].number) << c.formula << " element " << i;
    }
  }
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(LexerTest, MisshapenArraysAreRefused) {
  struct Case {
    const wchar_t* formula;
    ErrorCode code;
  };
  // In the third row the first line of the array has two elements and the second three; counting
  // the quoted comma would make them match and hide the mismatch. In {1,"2} the open quote
  // swallows the brace, so the text ends before the array does.
  const Case cases[] = {
      {L"{1,2;3}", kErrorInvalidArray},
      {L"{1;2,3}", kErrorInvalidArray},
      {L"{1,\"2,3\";4,5,6}", kErrorInvalidArray},  // the quoted comma does not make a third column
      {L"{}", kErrorInvalidArray},
      {L"{x}", kErrorInvalidArray},
      {L"{1,,2}", kErrorInvalidArray},
      {L"{1,maybe}", kErrorInvalidArray},
      {L"{1,\"2}", kErrorUnexpectedEndOfFormula},
      {L"{TRUE", kErrorUnexpectedEndOfFormula},
  };
  for (const Case& c : cases) {
    context.clearError(-1);
    lexer();
    // The whole faulty array comes back as one Invalid token, not as a valid token followed by an
    // error.
    EXPECT_EQ(first(c.formula).kind, K::Invalid) << c.formula;
    EXPECT_EQ(firstError(), c.code) << c.formula;
  }
}

TEST_F(LexerTest, SetTextRefusesTextsOver16385Characters) {
  // Calls setText directly, since tokens() and first() expect it to succeed.
  CFormulaLexer& l = lexer();
  ASSERT_TRUE(l.setText(L"kept"));
  EXPECT_FALSE(l.setText(std::wstring(16386, L'1')));
  EXPECT_EQ(firstError(), kErrorExpressionTooLong);
  EXPECT_EQ(context.errorDetail->detail, L" max 16386 chars");
  EXPECT_FALSE(errorIsLocated());
  // A refused text replaces nothing: the lexer still reads "kept" from its start.
  EXPECT_EQ(l.nextToken(nullptr).text, L"kept") << "the previous text stays";

  context.clearError(-1);
  // 16384 blanks and one digit make 16385 characters, the longest length accepted; the text
  // refused above has one more.
  EXPECT_TRUE(l.setText(std::wstring(16384, L' ') + L"7"));
  EXPECT_EQ(l.nextToken(nullptr).text, L"7");
  EXPECT_EQ(firstError(), kNoError);
}

// A text ends at its first 0 character: what follows is neither read nor
// counted against the length limit.
TEST_F(LexerTest, TheTextEndsAtItsFirstZeroCharacter) {
  // The explicit length 7 is needed, because without it the string constructor would itself stop
  // at the 0 character and the lexer would never see "+3".
  EXPECT_EQ(tokens(std::wstring(L"1+A2\0+3", 7)),
            (Tokens{{K::Number, L"1"}, {K::Plus, L"+"}, {K::Name, L"a2"}, {K::End, L""}}));

  std::wstring cutShort = L"7";
  cutShort += L'\0';
  // The whole string has 16392 characters, well over the limit, yet it is accepted because only
  // the "7" before the 0 character counts.
  cutShort += std::wstring(16390, L'1');
  EXPECT_EQ(tokens(cutShort), (Tokens{{K::Number, L"7"}, {K::End, L""}}));
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(LexerTest, CaptureBracketedAndPositioning) {
  CFormulaLexer& l = lexer();
  // The two requests below consume "f" and "(", because captureBalanced starts just behind an
  // opening parenthesis that has already been read. It stops in front of the matching ")", which
  // is left for the next request.
  ASSERT_TRUE(l.setText(L"f(a(b)c) + 1"));
  l.nextToken(nullptr);  // f
  l.nextToken(nullptr);  // (
  std::wstring captured;
  EXPECT_TRUE(l.captureBalanced(captured));
  EXPECT_EQ(captured, L"a(b)c");
  EXPECT_EQ(l.nextToken(nullptr).kind, K::RightParen);

  // Parentheses inside texts (with doubled quotes in them) do not count.
  ASSERT_TRUE(l.setText(L"f(s,\"a)\",\"(\"\")(\")+1"));
  l.nextToken(nullptr);  // f
  l.nextToken(nullptr);  // (
  EXPECT_TRUE(l.captureBalanced(captured));
  // The capture is the raw source, with its quotes still doubled, so it can be given to a lexer
  // again.
  EXPECT_EQ(captured, L"s,\"a)\",\"(\"\")(\"");
  EXPECT_EQ(l.nextToken(nullptr).kind, K::RightParen);

  ASSERT_TRUE(l.setText(L"a(b"));
  // Without a matching ")" the call fails but has still taken everything up to the end, so the
  // position is not restored.
  EXPECT_FALSE(l.captureBalanced(captured));
  EXPECT_EQ(captured, L"a(b");
  EXPECT_TRUE(l.atEnd());

  ASSERT_TRUE(l.setText(L"(" + std::wstring(CFormulaLexer::kMaxCaptureLength + 1, L'x') + L")"));
  l.nextToken(nullptr);
  EXPECT_FALSE(l.captureBalanced(captured)) << "longer than the capture limit";
  // The capture is cut at the limit, but the scan goes on to the matching ")", so reading can
  // continue in the right place after the failure.
  EXPECT_EQ(captured.size(), CFormulaLexer::kMaxCaptureLength);
  EXPECT_EQ(l.nextToken(nullptr).kind, K::RightParen);

  ASSERT_TRUE(l.setText(L"x + yy"));
  l.nextToken(nullptr);
  l.nextToken(nullptr);
  const std::size_t start = l.nextToken(nullptr).start;
  EXPECT_EQ(start, 4u);
  EXPECT_TRUE(l.atEnd());
  // Going back to a token's start offset reads that token again: in "x + yy" the "yy" begins at 4.
  l.setPosition(start);
  EXPECT_EQ(l.nextToken(nullptr).text, L"yy");
  // A position past the end of the text is accepted and acts like the end.
  l.setPosition(1000);
  EXPECT_EQ(l.nextToken(nullptr).kind, K::End);

  ASSERT_TRUE(l.setText(L"Col 1  ]]"));
  // Starts at a value the call cannot give for this text, so the 0 checked below must have been
  // written by it.
  std::size_t itemStart = 99;
  // Returns the character that ended the item, having cut the blanks before it from the captured
  // text.
  EXPECT_EQ(l.readBracketed(captured, itemStart), L']');
  EXPECT_EQ(captured, L"Col 1");
  EXPECT_EQ(itemStart, 0u);
  EXPECT_EQ(firstError(), kNoError);

  ASSERT_TRUE(l.setText(std::wstring(256, L'c') + L"]"));
  l.readBracketed(captured, itemStart);
  // The failure shows in the current token and in the recorded error, so a caller has to look
  // there as well as at the returned character.
  EXPECT_EQ(l.token().kind, K::Invalid);
  EXPECT_EQ(firstError(), kErrorInvalidToken);
}
