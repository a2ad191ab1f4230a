#include "kelvomod/model/ModelTextSyntax.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;

namespace {

struct Checked {
  bool wellFormed = false;
  ErrorCode code = kNoError;
  std::int32_t line = 0;
  std::wstring detail;
};

Checked check(const std::string& text) {
  Context context;
  context.errorDetail = std::make_unique<ErrorDetail>();
  Checked c;
  c.wellFormed = checkModelTextSyntax(context, text);
  c.code = context.errorCode;
  c.line = context.errorLine;
  c.detail = context.errorDetail->detail;
  return c;
}

std::string repeated(const std::string& part, std::size_t times) {
  std::string text;
  text.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

// The columns of a bracket that closes the wrong one count characters from
// its own line's start, however long the lines before it and the line
// itself are, and a character of several bytes is one column.
TEST(ModelTextSyntaxTest, BracketsAreNamedByLineAndColumnInCharacters) {
  const std::string longLine = "{x: [" + repeated("[1],", 300000) + "[1]";
  const struct {
    std::string text;
    std::int32_t line;
    const wchar_t* detail;
  } cases[] = {
      // '}' at 5 + 4 * 300000 + 3: the opening "{x: [", the inner arrays, "[1]".
      {longLine + "}}", 1,
       L"syntax error: '}' at line 1, column 1200009 closes the '[' of line 1, column 5"},
      {longLine + "]\n  {y: 1]}", 2,
       L"syntax error: ']' at line 2, column 8 closes the '{' of line 2, column 3"},
      {"{\"\xC3\xA9t\xC3\xA9\": [\"\xE2\x82\xAC\"]]}", 1,
       L"syntax error: ']' at line 1, column 14 closes the '{' of line 1, column 1"},
      {"{a: 1}\n]", 2, L"syntax error: ']' at line 2, column 1 closes nothing"},
      {"{a: [1,\n [2, [3]]\n", 3, L"syntax error: the '[' of line 1, column 5 is never closed"},
  };
  for (const auto& c : cases) {
    const Checked checked = check(c.text);
    EXPECT_FALSE(checked.wellFormed) << c.text.substr(0, 40);
    EXPECT_EQ(checked.code, kErrorExpectingCloseBracket);
    EXPECT_EQ(checked.line, c.line);
    EXPECT_EQ(checked.detail, c.detail);
  }
  EXPECT_TRUE(check(longLine + "]}").wellFormed);
}

// 10,000 brackets open at once are well formed; the one more that opens is
// refused at once, wherever the text goes on to (closed or not, 10^6 deep).
TEST(ModelTextSyntaxTest, NestingDeeperThanTheLimitIsRefusedAtTheFirstBracketTooMany) {
  ASSERT_EQ(kMaxModelTextNesting, 10000u);
  const std::size_t limit = kMaxModelTextNesting;
  EXPECT_TRUE(check("{x: " + repeated("[", limit - 1) + "1" + repeated("]", limit - 1) + "}")
                  .wellFormed);
  // The '{' of line 1 is the first bracket, so the '[' too many is the
  // 10,000th of line 2, at column 3 + 10,000 (after "x: ").
  const std::wstring tooDeep =
      L"syntax error: the '[' of line 2, column 10003 is nested deeper than 10000 brackets";
  const std::string million = repeated("[", 1000000);
  const std::string texts[] = {
      "{\nx: " + repeated("[", limit) + "1" + repeated("]", limit) + "}",
      "{\nx: " + million + "1" + repeated("]", 1000000) + "}",
      "{\nx: " + million,
  };
  for (const std::string& text : texts) {
    const Checked checked = check(text);
    EXPECT_FALSE(checked.wellFormed);
    EXPECT_EQ(checked.code, kErrorGeneralJson);
    EXPECT_EQ(checked.line, 2);
    EXPECT_EQ(checked.detail, tooDeep);
  }
}

}  // namespace
