/*
 * Drives a CJsonLexer over model texts and checks the tokens, line counts and errors that come
 * out. A text is encoded to UTF-8 bytes held by the fixture, the lexer reads inside those bytes,
 * and each nextToken call gives one token until the end token. Errors do not stop the reading:
 * they are recorded in the shared Context while a token still comes back, so tests that go through
 * several texts clear the error first. Later tests compare whole-value captures and the quick pass
 * over a value with ordinary token reading, and check that lengths count characters rather than
 * bytes.
 */
#include "kelvomod/formula/CJsonLexer.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/ModelTextFile.h"
#include "kelvomod/runtime/ModelTextUtf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace kelvo;
using JK = JsonTokenKind;

namespace {

// A copy of the parts of a token that the tests compare, kept so that it outlasts the reading of
// further tokens.
struct JsonLexed {
  JK kind;
  std::wstring raw;
  std::wstring text;
};

class JsonLexerTest : public ::testing::Test {
 protected:
  // Reads the model text of a wide text, as a host hands it over.
  CJsonLexer& lex(const std::wstring& text) { return lexModelText(encodeModelText(text)); }
  // The text moves into text_ before the lexer gets it, because setText receives a bare pointer
  // and positions are later measured from text_.c_str(). Loading another text replaces that
  // buffer, so pointers into the former one must not be used afterwards.
  CJsonLexer& lexModelText(std::string text) {
    text_ = std::move(text);
    lexer_.setText(text_.c_str());
    lexer_.lineNumber = 1;
    return lexer_;
  }
  // Every token up to and including the end token.
  std::vector<JsonLexed> all(const std::wstring& text) {
    lex(text);
    return rest();
  }
  std::vector<JsonLexed> rest() {
    std::vector<JsonLexed> out;
    // The bound stops a lexer that never reaches the end token from hanging the test; the list
    // then lacks its End entry and the checks on size or last token fail.
    for (int guard = 0; guard < 1000; ++guard) {
      const JsonToken& t = lexer_.nextToken(true);
      // nextToken returns a reference, so the fields are copied out before the next call can
      // change them.
      out.push_back({t.kind, t.raw, t.text});
      if (t.kind == JK::End) break;
    }
    return out;
  }
  // The returned reference is to be read before the lexer moves on; lexer_.token() gives the same
  // token again.
  const JsonToken& first(const std::wstring& text) { return lex(text).nextToken(true); }

  Context context;
  std::string text_;
  CJsonLexer lexer_{&context};
};

TEST_F(JsonLexerTest, EmptyAndBlankTextsGiveTheEndTokenAgainAndAgain) {
  for (const wchar_t* text : {L"", L"  \t\r\n "}) {
    CJsonLexer& l = lex(text);
    EXPECT_EQ(l.nextToken(true).kind, JK::End);
    EXPECT_EQ(l.nextToken(true).kind, JK::End);
  }
  EXPECT_EQ(context.errorCount, 0);
}

// A colon ends a name when a blank follows it and belongs to the name otherwise. So "a:b" and
// "12:30" are single names, whereas "12 : 30" is number, colon, number. The blank before the colon
// in "my Data :" is not part of the name. The raw text is lower-cased and the other text keeps the
// case as written.
TEST_F(JsonLexerTest, NamesKeepBlanksAndColonsWithoutBlankAndAreLowerCased) {
  const auto t = all(L"modelName: \"x\" my Data : a:b, 12:30, 12 : 30");
  // Twelve tokens and the end token: the entries not checked below are the second colon at 4 and
  // the commas at 6 and 8.
  ASSERT_EQ(t.size(), 13u);
  EXPECT_EQ(t[0].kind, JK::Name);
  EXPECT_EQ(t[0].raw, L"modelname");
  EXPECT_EQ(t[0].text, L"modelName");
  EXPECT_EQ(t[1].kind, JK::Colon);
  EXPECT_EQ(t[2].kind, JK::String);
  EXPECT_EQ(t[2].raw, L"x");
  EXPECT_EQ(t[3].raw, L"my data");
  EXPECT_EQ(t[3].text, L"my Data");
  EXPECT_EQ(t[5].raw, L"a:b");
  EXPECT_EQ(t[7].kind, JK::Name);
  EXPECT_EQ(t[7].raw, L"12:30");
  EXPECT_EQ(t[9].kind, JK::Number);
  EXPECT_EQ(t[10].kind, JK::Colon);
  EXPECT_EQ(t[11].kind, JK::Number);
  EXPECT_EQ(t[11].raw, L"30");
}

// The character after the colon is a quote and not a blank, so the colon stays in the name and no
// Colon token appears between name and string.
TEST_F(JsonLexerTest, ColonWithoutBlankJoinsTheName) {
  const auto t = all(L"modelName:\"x\"");
  EXPECT_EQ(t[0].raw, L"modelname:");
  EXPECT_EQ(t[1].kind, JK::String);
}

// Case does not matter for the three constants, and null carries the empty kind. Quotes turn the
// same word into a plain string.
TEST_F(JsonLexerTest, ConstantsInAnyCaseCarryTheirValues) {
  EXPECT_EQ(first(L"TRUE").kind, JK::Constant);
  EXPECT_EQ(lexer_.token().value.kind, kind::boolean);
  EXPECT_EQ(lexer_.token().value.number, 1);
  EXPECT_EQ(first(L"False").value.number, 0);
  EXPECT_EQ(first(L"NULL").value.kind, kind::empty);
  EXPECT_EQ(first(L"\"true\"").kind, JK::String);
}

// One number text with the token it must give; an error of 0 means that none is recorded.
struct NumberCase {
  const wchar_t* text;
  ValueKind kind;
  double value;
  // The value written out again, not the digits read: 3.14159265 gives "3.14159" here while the
  // value keeps every digit.
  const wchar_t* raw;
  ErrorCode error;
};

// Faulty numbers still give a Number token beside their error: "1e309" yields 0, "1e" yields the 1
// before the exponent and ".5" yields 0.5. A decimal point makes the kind number even for a whole
// value, as in "5.", and blanks may stand between the minus and the digits.
TEST_F(JsonLexerTest, NumbersAreTheCorrectlyRoundedValueOfTheirDigits) {
  const NumberCase cases[] = {
      // Integral numbers below 2147483647 in magnitude are written as integers.
      {L"2147483647", kind::integer, 2147483647.0, L"2.14748e+09", 0},
      {L"2147483646", kind::integer, 2147483646.0, L"2147483646", 0},
      {L"2147483648", kind::number, 2147483648.0, L"2.14748e+09", 0},
      {L"-2147483647", kind::integer, -2147483647.0, L"-2.14748e+09", 0},
      {L"3.14159265", kind::number, 3.14159265, L"3.14159", 0},
      {L"0.3", kind::number, 0.3, L"0.3", 0},
      {L"5.", kind::number, 5, L"5", 0},
      {L"-  7", kind::integer, -7, L"-7", 0},
      {L"1e308", kind::number, 1e308, L"1e+308", 0},
      {L"1E+308", kind::number, 1e308, L"1e+308", 0},
      {L"1e-309", kind::number, 1e-309, L"1e-309", 0},
      {L"0.5e-307", kind::number, 0.5e-307, L"5e-308", 0},
      {L"123456789012345678901", kind::number, 123456789012345678901.0, L"1.23457e+20", 0},
      {L"1e309", kind::number, 0, L"0", kErrorRealOutOfRange},
      {L"1e", kind::number, 1, L"1", kErrorInvalidExponent},
      {L".5", kind::number, 0.5, L"0.5", kErrorInvalidNumber},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
    // Without this, the error of an earlier case would still be in errorCode when a good number is
    // checked.
    context.clearError(-1);
    const JsonToken& t = first(c.text);
    EXPECT_EQ(t.kind, JK::Number);
    EXPECT_EQ(t.value.kind, c.kind);
    EXPECT_EQ(t.value.number, c.value);
    EXPECT_EQ(t.raw, c.raw);
    EXPECT_EQ(context.errorCode, c.error);
  }
}

// The first 21 digits form one number token with the error, and the reading resumes at the digit
// that was refused. The last digit, 2, therefore becomes a number of its own.
TEST_F(JsonLexerTest, ATwentySecondDigitIsRefusedAndStartsTheNextToken) {
  const auto t = all(L"1234567890123456789012");
  EXPECT_EQ(context.errorCode, kErrorTooManyDigits);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].kind, JK::Number);
  EXPECT_EQ(t[1].raw, L"2");
}

// The minus is consumed and the x is not, so the name after it is read whole.
TEST_F(JsonLexerTest, AMinusWithoutDigitsIsNumberZeroThenTheName) {
  const auto t = all(L"-x");
  EXPECT_EQ(context.errorCode, kErrorInvalidNumber);
  EXPECT_EQ(t[0].kind, JK::Number);
  EXPECT_EQ(t[0].raw, L"0");
  EXPECT_EQ(t[1].kind, JK::Name);
  EXPECT_EQ(t[1].raw, L"x");
}

TEST_F(JsonLexerTest, StringsUnquoteOnlyOneSingleQuotedTextAndKeepOtherBackslashes) {
  // The inner single quotes go only when they enclose the whole content as one text. In 'a'b' a
  // further quote stands inside, so all three remain.
  EXPECT_EQ(first(L"\"'abc'\"").raw, L"abc");
  EXPECT_EQ(first(L"\"''\"").raw, L"");
  EXPECT_EQ(first(L"\"'a'b'\"").raw, L"'a'b'");
  EXPECT_EQ(first(L"\"say \\\"hi\\\"\"").raw, L"say \"hi\"");
  // "\t" and "\n" are not escapes here, which lets a Windows path pass through unchanged.
  EXPECT_EQ(first(L"\"C:\\temp\\new.csv\"").raw, L"C:\\temp\\new.csv");
  EXPECT_EQ(first(L"'it\\'s'").raw, L"it's");
  EXPECT_EQ(lexer_.token().text, L"it's");
  EXPECT_EQ(context.errorCount, 0);
}

// Quotes escaped anywhere in a string, and "\u" and four hexadecimal
// digits, the character they name, in both kinds of quotes (a pair of
// escaped surrogates the character beyond the Basic Multilingual Plane);
// what is no such escape stays as written. A decoded line break is kept
// and counts no line; as formula text, one inside a double-quoted text
// keeps its escape (the formula lexer passes over line breaks).
TEST_F(JsonLexerTest, EscapesInAStringAndLineFeedsInsideIt) {
  const struct {
    const wchar_t* text;
    const wchar_t* raw;
    std::int32_t line;  // of the token after the string
    const wchar_t* formula = nullptr;  // the formula text, when not raw
  } cases[] = {
      {L"\"a\\u000ab\" x", L"a\nb", 1},
      {L"\"a\\u000Db\\u0009\\u0001\" x", L"a\rb\t\x01", 1},
      {L"\"=\\\"a\\u000ab\\u000D\\\"\" x", L"=\"a\nb\r\"", 1, L"=\"a\\u000ab\\u000d\""},
      {L"'=\"a\\u000a\"&\\u000a\"\n\"' x", L"=\"a\n\"&\n\"\n\"", 2, L"=\"a\\u000a\"&\n\"\n\""},
      {L"\"'=\\\"\\u000a\\\"'\" x", L"=\"\n\"", 1, L"=\"\\u000a\""},
      {L"\"'=1+\\u000a2'\" x", L"=1+\n2", 1},
      {L"\"\\\\\\u000a\" x", L"\\\\\n", 1},
      {L"\"\\\"\" x", L"\"", 1},
      {L"\"\\\"a\\\"\\\"b\\\"\" x", L"\"a\"\"b\"", 1},
      {L"'\\'\\'' x", L"''", 1},
      {L"\"a\nb\\\"\nc\"\n x", L"a\nb\"\nc", 4},
      {L"\"\" x", L"", 1},
      {L"\"a\\'b\\\\c\" x", L"a\\'b\\\\c", 1},
      {L"'\\u00e9' x", L"\u00e9", 1},
      {L"\"caf\\u00E9 \\u20ac\" x", L"caf\u00e9 \u20ac", 1},
      {L"\"\\ud83d\\ude00!\" x", L"\U0001F600!", 1},
      {L"\"\\u0041\\u00\" x", L"A\\u00", 1},
      {L"\"\\u12g4\" x", L"\\u12g4", 1},
      {L"\"\\ud83d x\" x", L"\\ud83d x", 1},
      {L"\"\\ude00\" x", L"\\ude00", 1},
      {L"\"\\ud83d\\u0041\" x", L"\\ud83dA", 1},
      {L"\"\\u0000\" x", L"\\u0000", 1},
      {L"\"\\\\u00e9\" x", L"\\\\u00e9", 1},
      {L"\"\\\\\\u00e9\" x", L"\\\\\u00e9", 1},
      {L"\"\\u0022\" x", L"\"", 1},
  };
  for (const auto& c : cases) {
    const JsonToken& t = first(c.text);
    EXPECT_EQ(t.kind, JK::String) << c.text;
    EXPECT_EQ(t.raw, c.raw) << c.text;
    EXPECT_EQ(t.text, c.raw) << c.text;
    EXPECT_EQ(t.formulaText(), c.formula ? c.formula : c.raw) << c.text;
    // Reaching x shows that the string ended at its real closing quote and not at an escaped one.
    EXPECT_EQ(lexer_.nextToken(true).raw, L"x") << c.text;
    // Only line feeds present in the text count: two inside the string and one after it bring the
    // count from 1 to 4.
    EXPECT_EQ(lexer_.lineNumber, c.line) << c.text;
  }
  EXPECT_EQ(context.errorCount, 0);
}

TEST_F(JsonLexerTest, AnUnclosedStringIsInvalidWithErrorFiveAtTheLastLine) {
  for (const wchar_t* text : {L"\n\"abc\ndef", L"\n'abc\ndef"}) {
    context.clearError(-1);
    const JsonToken& t = first(text);
    EXPECT_EQ(t.kind, JK::Invalid);
    EXPECT_TRUE(t.raw.empty());
    EXPECT_EQ(context.errorCode, kErrorUnexpectedEndOfFormula);
    EXPECT_EQ(context.errorCount, 1);
    EXPECT_EQ(context.errorLine, 3);
    // The search for the closing quote used up the text, so nothing of the unclosed string is read
    // again as tokens.
    EXPECT_EQ(lexer_.nextToken(true).kind, JK::End);
  }
}

// Names and single-quoted strings may hold 255 characters, double-quoted ones 32767. Each text in
// the table is one character over its limit; the end of the test checks that the exact limits pass
// without error.
TEST_F(JsonLexerTest, OverLongNamesAndStringsAreInvalidTokens) {
  struct Case {
    std::wstring text;
  };
  const std::wstring longName(256, L'a');
  const Case cases[] = {
      {longName}, {L"'" + longName + L"'"}, {L"\"" + std::wstring(32768, L'x') + L"\""}};
  for (const Case& c : cases) {
    context.clearError(-1);
    EXPECT_EQ(first(c.text).kind, JK::Invalid);
    EXPECT_EQ(context.errorCode, kErrorInvalidToken);
  }
  // An escaped quote as the character over the longest length is the
  // rejected one; the reading goes on after it.
  context.clearError(-1);
  const JsonToken& rejected = first(L"'" + std::wstring(255, L'a') + L"\\'x'");
  EXPECT_EQ(rejected.kind, JK::Invalid);
  EXPECT_EQ(rejected.raw, L"'");
  EXPECT_EQ(lexer_.nextToken(true).raw, L"x");
  // So is an escaped character, which counts as one.
  context.clearError(-1);
  // 254 letters and one escape make 255 characters, although the escape takes six characters in
  // the text.
  EXPECT_EQ(first(L"'" + std::wstring(254, L'a') + L"\\u00e9'").kind, JK::String);
  const JsonToken& escaped = first(L"'" + std::wstring(255, L'a') + L"\\u00e9x'");
  EXPECT_EQ(escaped.kind, JK::Invalid);
  EXPECT_EQ(escaped.raw, L"\u00e9");
  EXPECT_EQ(lexer_.nextToken(true).raw, L"x");
  context.clearError(-1);
  EXPECT_EQ(first(std::wstring(255, L'a')).kind, JK::Name);
  EXPECT_EQ(first(L"\"" + std::wstring(32767, L'x') + L"\"").kind, JK::String);
  EXPECT_EQ(context.errorCount, 0);
}

// Each refused character is a token of its own with its own error, so "+=" counts two errors and
// the reading still gets to x.
TEST_F(JsonLexerTest, CharactersThatBeginNoTokenAreRejectedOneByOne) {
  const auto t = all(L"+=x");
  EXPECT_EQ(t[0].kind, JK::Invalid);
  EXPECT_EQ(t[0].raw, L"+");
  EXPECT_EQ(t[1].kind, JK::Invalid);
  EXPECT_EQ(t[2].raw, L"x");
  EXPECT_EQ(context.errorCode, kErrorInvalidToken);
  EXPECT_EQ(context.errorCount, 2);
}

TEST_F(JsonLexerTest, AnEmbeddedNulEndsTheText) {
  // The length is given because a wide literal passed alone would be cut at the null. The lexer
  // receives no length, only a pointer, and so stops there.
  const std::wstring text(L"a\0b", 3);
  const auto t = all(text);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].raw, L"a");
  EXPECT_EQ(t[1].kind, JK::End);
}

TEST_F(JsonLexerTest, OneCommentLineBeforeATokenIsSkippedAndLinesCount) {
  const auto t = all(L"# note\n#x\n# a\n# b\nend");
  EXPECT_EQ(t[0].raw, L"#x");
  EXPECT_EQ(t[1].raw, L"# b");
  EXPECT_EQ(lexer_.lineNumber, 5);
}

TEST_F(JsonLexerTest, CapturesCopyTheBracketedValueAndSkipBracketsInStrings) {
  CJsonLexer& l = lex(L"{q: \"}\", r: [1, ']'],\n s: {}} tail");
  // Captures start after the opening bracket has been read as a token, and put that bracket back
  // at the front of their result.
  ASSERT_EQ(l.nextToken(true).kind, JK::BeginObject);
  std::string out;
  // Peeking leaves position and line count alone, so the capture below can take the same value
  // again. The first argument is a prefix for the result.
  ASSERT_TRUE(l.peekObject("p : ", out));
  EXPECT_EQ(out, "p : {q: \"}\", r: [1, ']'],\n s: {}}");
  EXPECT_EQ(l.lineNumber, 1);
  ASSERT_TRUE(l.captureObject(nullptr, out));
  // The capture does move on, counting the line feed inside the value.
  EXPECT_EQ(l.lineNumber, 2);
  EXPECT_EQ(l.nextToken(true).raw, L"tail");
}

TEST_F(JsonLexerTest, CapturesOfUnbalancedBracketsFail) {
  CJsonLexer& l = lex(L"[[1, 2], [3");
  ASSERT_EQ(l.nextToken(true).kind, JK::BeginArray);
  std::string out;
  EXPECT_FALSE(l.peekArray(nullptr, out));
  EXPECT_FALSE(l.captureArray(nullptr, out));
  EXPECT_TRUE(out.empty());
  // A failed capture does not go back: the text has been read through to its end.
  EXPECT_EQ(l.nextToken(true).kind, JK::End);
}

// The saved position lies before the line feed, so reading the comma twice counts that line feed
// twice. Whoever rereads text and needs true line numbers has to put lineNumber back as well.
TEST_F(JsonLexerTest, SavedPositionsRestoreTheReadingButNotTheLines) {
  CJsonLexer& l = lex(L"a\n,b");
  l.nextToken(true);
  const char* saved = l.position();
  EXPECT_EQ(l.nextToken(true).kind, JK::Comma);
  EXPECT_EQ(l.lineNumber, 2);
  l.setPosition(saved);
  EXPECT_EQ(l.nextToken(true).kind, JK::Comma);
  EXPECT_EQ(l.lineNumber, 3);
}

// Passing over a value must leave the reading exactly where reading it token
// by token (counting only its own kind of bracket) leaves it, and must refuse
// every value whose token-by-token reading records an error.
TEST_F(JsonLexerTest, PassingOverAValueEndsWhereTokenByTokenReadingEnds) {
  // A case that does not pass but is clean is one the quick scan leaves to the token reading
  // although nothing is wrong with its tokens, such as an exponent, "12:30", a comment line or a
  // missing closing bracket.
  struct Case {
    std::wstring value;  // after the opening bracket of an object
    bool passes;         // the quick scan follows it
    bool clean;          // token-by-token reading records no error
  };
  const std::wstring name255(255, L'n');
  const Case cases[] = {
      {L"a: {formula: \"=x}\"}, b: [1, 2.5, 'y{']}", true, true},
      {L"k: ]]}", true, true},
      {L"k: \"a\\\"}\"\n, m: '\n'}", true, true},
      {L"a:b: 12, c d: x\r\n}", true, true},
      {L"w\u00e9\u2202: true}", true, true},
      // Lengths count characters, not bytes.
      {std::wstring(255, L'\u00e9') + L": '" + std::wstring(255, L'\U0001F600') + L"'}", true,
       true},
      {L"s: \"" + std::wstring(32767, L'\u20ac') + L"\"}", true, true},
      {std::wstring(256, L'\u00e9') + L": 1}", false, false},
      {L"'" + std::wstring(256, L'\u20ac') + L"': 1}", false, false},
      {name255 + L": 1}", true, true},
      {L"n: 123456789012345678901}", true, true},
      {L"n: 1234567890.12345678901}", true, true},
      {L"n: 5.}", true, true},
      {L"'" + std::wstring(255, L'q') + L"': 1}", true, true},
      {L"'" + std::wstring(254, L'q') + L"\\'': 1}", true, true},
      {L"s: \"" + std::wstring(32767, L'd') + L"\"}", true, true},
      {name255 + L"x: 1}", false, false},
      {L"n: 1234567890123456789012}", false, false},
      {L"n: 1234567890.123456789012}", false, false},
      {L"n: 1e5}", false, true},
      {L"n: 1e}", false, false},
      {L"n: -\n 5}", false, true},
      {L"n: .5}", false, false},
      {L"t: 12:30}", false, true},
      {L"\n# note }\n n: 1}", false, true},
      {L"'" + std::wstring(256, L'q') + L"': 1}", false, false},
      {L"'" + std::wstring(255, L'q') + L"\\'': 1}", false, false},
      {L"s: \"" + std::wstring(32768, L'd') + L"\"}", false, false},
      {L"s: \"open}", false, false},
      {L"x: +}", false, false},
      {L"x: \x7f}", false, false},
      {L"a: {b: 1}", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 40));
    const std::wstring text = L"{" + c.value + L" tail";
    context.clearError(-1);
    CJsonLexer& slow = lex(text);
    ASSERT_EQ(slow.nextToken(true).kind, JK::BeginObject);
    // The depth starts at 1 for the bracket already read. In "{a: {b: 1} tail" it goes to 2 and
    // back to 1, and the end token has to stop the loop. Square brackets do not count, hence "k:
    // ]]}" closes at the brace.
    for (int depth = 1; depth > 0;) {
      const JK k = slow.nextToken(true).kind;
      if (k == JK::End) break;
      depth += k == JK::BeginObject ? 1 : k == JK::EndObject ? -1 : 0;
    }
    // Kept as an offset because the second lex call replaces the buffer. Line count and error
    // state are copied for the same reason: slow and quick are the same lexer.
    const std::ptrdiff_t slowEnd = slow.position() - text_.c_str();
    const std::int32_t slowLines = slow.lineNumber;
    const bool slowClean = context.errorCount == 0;
    EXPECT_EQ(slowClean, c.clean);

    context.clearError(-1);
    CJsonLexer& quick = lex(text);
    ASSERT_EQ(quick.nextToken(true).kind, JK::BeginObject);
    const char* start = quick.position();
    ASSERT_EQ(quick.passOverValue('{', '}'), c.passes);
    // The scan records no error even when it refuses, so a token reading started afterwards is the
    // one to report it.
    EXPECT_EQ(context.errorCount, 0);
    if (c.passes) {
      EXPECT_EQ(quick.position() - text_.c_str(), slowEnd);
      EXPECT_EQ(quick.lineNumber, slowLines);
      EXPECT_EQ(quick.nextToken(true).raw, L"tail");
    } else {
      // A refusal leaves position and line where they were, ready for the reading token by token.
      EXPECT_EQ(quick.position(), start);
      EXPECT_EQ(quick.lineNumber, 1);
    }
  }
}

// A model text read in UTF-8 gives the same characters as the wide text it
// holds: in names, strings and comments, from a file with a byte-order mark,
// in UTF-16 or with invalid bytes.
TEST_F(JsonLexerTest, Utf8TextsGiveTheTokensOfTheirCharacters) {
  // Writes each 16-bit unit as two bytes: U+20AC becomes 20 AC in big-endian order and AC 20
  // otherwise, after a byte-order mark if one is wanted.
  const auto utf16 = [](std::u16string_view units, bool bigEndian, bool mark) {
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char16_t u : units) {
      const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  const JsonLexed open{JK::BeginObject, L"{", L""}, close{JK::EndObject, L"}", L""},
      colon{JK::Colon, L":", L""};
  const auto name = [](std::wstring raw, std::wstring text) {
    return JsonLexed{JK::Name, std::move(raw), std::move(text)};
  };
  const auto string = [](std::wstring raw) { return JsonLexed{JK::String, raw, raw}; };
  struct Case {
    std::string bytes;              // a model file's
    std::vector<JsonLexed> tokens;  // before the end token
    std::int32_t line;              // at the end
  };
  // The literal with the byte FF is split in two because the b after it would otherwise count as a
  // hexadecimal digit of the escape. The last case gives its length so that the null and the b
  // behind it get into the string.
  const Case cases[] = {
      {"{a: \"b\"}", {open, name(L"a", L"a"), colon, string(L"b"), close}, 1},
      {"CAF\xC3\x89 Cr\xC3\xA8me: '\xC3\xA9t\xC3\xA9'",
       {name(L"caf\u00c9 cr\u00e8me", L"CAF\u00c9 Cr\u00e8me"), colon, string(L"\u00e9t\u00e9")},
       1},
      {"\xE2\x82\xACuro\xE2\x88\x82: \"\xE2\x88\x82x \xE2\x82\xAC\"",
       {name(L"\u20acuro\u2202", L"\u20acuro\u2202"), colon, string(L"\u2202x \u20ac")},
       1},
      {"\xF0\x9F\x98\x80 X: '\xF0\x9D\x84\x9E'",
       {name(L"\U0001F600 x", L"\U0001F600 X"), colon, string(L"\U0001D11E")},
       1},
      {"# \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n\xF0\x9F\x98\x80",
       {name(L"\U0001F600", L"\U0001F600")},
       2},
      {"\"\xC3\xA9\n\xE2\x82\xAC\" z", {string(L"\u00e9\n\u20ac"), name(L"z", L"z")}, 2},
      {"\xC3\xA9:\xC3\xA9, 12\xC3\xA9",
       {name(L"\u00e9:\u00e9", L"\u00e9:\u00e9"),
        {JK::Comma, L",", L""},
        {JK::Number, L"12", L""},
        name(L"\u00e9", L"\u00e9")},
       1},
      {"\xEF\xBB\xBF{\xC3\xA9}", {open, name(L"\u00e9", L"\u00e9"), close}, 1},
      {utf16(u"{\U0001F600: '\u00e9'}", false, true),
       {open, name(L"\U0001F600", L"\U0001F600"), colon, string(L"\u00e9"), close},
       1},
      {utf16(u"\u00e9: '\u20ac'\n", true, false),
       {name(L"\u00e9", L"\u00e9"), colon, string(L"\u20ac")},
       2},
      {utf16(u"\u00e9: '\u20ac'", true, true),
       {name(L"\u00e9", L"\u00e9"), colon, string(L"\u20ac")},
       1},
      {"a\xFF"
       "b: 'c\xC3'",
       {name(L"a\uFFFDb", L"a\uFFFDb"), colon, string(L"c\uFFFD")},
       1},
      {"x\xE2\x82", {name(L"x\uFFFD", L"x\uFFFD")}, 1},
      {std::string("\xC3\xA9\0b", 4), {name(L"\u00e9", L"\u00e9")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    context.clearError(-1);
    lexModelText(modelTextOfFileBytes(c.bytes));
    std::vector<JsonLexed> tokens = rest();
    // Checked before the end token is dropped, as the token list may also end at its guard.
    ASSERT_EQ(tokens.back().kind, JK::End);
    tokens.pop_back();
    ASSERT_EQ(tokens.size(), c.tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].kind, c.tokens[i].kind) << i;
      EXPECT_EQ(tokens[i].raw, c.tokens[i].raw) << i;
      EXPECT_EQ(tokens[i].text, c.tokens[i].text) << i;
    }
    EXPECT_EQ(lexer_.lineNumber, c.line);
    EXPECT_EQ(context.errorCount, 0);
  }
}

// Lengths of names and strings count characters; the character over the
// length is the rejected one, and the error names it.
TEST_F(JsonLexerTest, LengthLimitsCountCharactersNotBytes) {
  context.errorDetail = std::make_unique<ErrorDetail>();
  // In UTF-8 these take 2, 4 and 3 bytes a character, so 255, 255 and 32767 characters are 510,
  // 1020 and 98301 bytes. A limit in bytes would refuse all three.
  const std::wstring e(255, L'\u00e9'), smile(255, L'\U0001F600'), euro(32767, L'\u20ac');
  struct Case {
    std::wstring text;
    JK kind;
    std::wstring raw;
    std::wstring next;  // the raw text of the token after it
  };
  const Case cases[] = {
      {e + L": 1", JK::Name, e, L":"},
      {e + L"\u20ac: 1", JK::Invalid, L"\u20ac", L":"},
      {L"'" + smile + L"' x", JK::String, smile, L"x"},
      {L"'" + smile + L"\u00e9x'", JK::Invalid, L"\u00e9", L"x"},
      {L"\"" + euro + L"\" x", JK::String, euro, L"x"},
      {L"\"" + euro + L"\U0001F600x\"", JK::Invalid, L"\U0001F600", L"x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    context.clearError(-1);
    // Emptied so that a detail found below belongs to this case and not to the one before.
    context.errorDetail->detail.clear();
    const JsonToken& t = first(c.text);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.raw, c.raw);
    if (c.kind == JK::Invalid) {
      EXPECT_EQ(context.errorCode, kErrorInvalidToken);
      EXPECT_EQ(context.errorDetail->detail, c.raw);
    } else {
      EXPECT_EQ(context.errorCount, 0);
    }
    EXPECT_EQ(lexer_.nextToken(true).raw, c.next);
  }
}

// Bytes handed to the lexer as they are, not made model text first, are
// still read safely: a sequence cut short by the end is one U+FFFD and the
// reading stops at the terminating null.
TEST_F(JsonLexerTest, MalformedBytesAreReadUpToTheEndAndNoFurther) {
  const struct {
    std::string bytes;
    JK kind;
    std::wstring raw;
  } cases[] = {
      {"ab\xE2", JK::Name, L"ab\uFFFD"},
      {"\xF0\x9F\x98", JK::Name, L"\uFFFD"},
      {"\x80\xBF: 1", JK::Name, L"\uFFFD\uFFFD"},
      {"'a\xF0\x9F", JK::Invalid, L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    context.clearError(-1);
    lexModelText(c.bytes);
    const JsonToken& t = lexer_.nextToken(true);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_EQ(t.raw, c.raw);
    if (c.kind == JK::Name) {
      // The case with ": 1" goes on with a colon; the other names run up to the terminating null.
      const JK after = lexer_.nextToken(true).kind;
      EXPECT_TRUE(after == JK::End || after == JK::Colon);
    }
  }
}

TEST_F(JsonLexerTest, CapturesOfNonAsciiTextAreItsCharacters) {
  CJsonLexer& l = lex(L"{\u00e9: \"}\u20ac\",\n r: ['\U0001F600]']} tail");
  ASSERT_EQ(l.nextToken(true).kind, JK::BeginObject);
  std::string out;
  ASSERT_TRUE(l.peekObject("p : ", out));
  // Captures are UTF-8 bytes, so they are widened before the comparison with wide text.
  EXPECT_EQ(widenModelText(out), L"p : {\u00e9: \"}\u20ac\",\n r: ['\U0001F600]']}");
  ASSERT_TRUE(l.captureObject(nullptr, out));
  EXPECT_EQ(widenModelText(out), L"{\u00e9: \"}\u20ac\",\n r: ['\U0001F600]']}");
  EXPECT_EQ(l.lineNumber, 2);
  EXPECT_EQ(l.nextToken(true).raw, L"tail");
}

}  // namespace
