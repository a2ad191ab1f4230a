/*
 * Checks text helpers that edit a std::wstring in place, plus the copying and freeing of raw wide
 * strings and a case-blind search. For replaceInText the optional position goes in as the search
 * start and comes back as the index just past the replacement; a failed call leaves both it and
 * the text alone. The limit of 32,767 characters is met in two ways: replaceInText refuses, while
 * removeBlanks cuts.
 */
#include "kelvomod/runtime/TextEdit.h"

#include "kelvomod/runtime/AsciiCase.h"

#include "kelvomod/runtime/WideString.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

TEST(WideStringTest, DuplicateCopiesAndFreeNullsThePointer) {
  const wchar_t source[] = L"Sum(A1)";
  wchar_t* copy = duplicateWideString(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  EXPECT_EQ(std::wstring(copy), L"Sum(A1)");
  // The call takes the pointer's address so that it can null the caller's variable, which is what
  // makes the second call below harmless.
  freeWideString(&copy);
  EXPECT_EQ(copy, nullptr);
  freeWideString(&copy);  // freeing a freed text changes nothing
  freeWideString(nullptr);
  EXPECT_EQ(duplicateWideString(nullptr), nullptr);
}

TEST(ReplaceInTextTest, ReplacesIgnoringCaseAndMovesThePosition) {
  std::wstring text = L"Sum(A1)";
  std::int32_t position = 0;
  EXPECT_TRUE(replaceInText(text, L"sum", L"SUMX", &position));
  EXPECT_EQ(text, L"SUMX(A1)");
  EXPECT_EQ(position, 4);
  // The replacement itself contains the find text; the search goes on after it.
  EXPECT_FALSE(replaceInText(text, L"sum", L"SUMX", &position));
  EXPECT_EQ(text, L"SUMX(A1)");
  EXPECT_EQ(position, 4);
}

TEST(ReplaceInTextTest, KeepsTheCaseOfTheRestAndReplacesOneMatchPerCall) {
  std::wstring text = L"a+B+b";
  EXPECT_TRUE(replaceInText(text, L"b", L"x"));
  EXPECT_EQ(text, L"a+x+b");
  // Starting at 3 in "a+x+b", the search finds the b at index 4; the two characters of "yy" then
  // put the position at 4 + 2 = 6.
  std::int32_t position = 3;
  EXPECT_TRUE(replaceInText(text, L"B", L"yy", &position));
  EXPECT_EQ(text, L"a+x+yy");
  EXPECT_EQ(position, 6);
  // Only A to Z fold: other letters must match exactly.
  std::wstring accented = L"\u00C9t\u00E9";
  EXPECT_FALSE(replaceInText(accented, L"\u00E9T\u00C9", L"x"));
}

TEST(ReplaceInTextTest, RefusesStartsOutsideTheTextAndTooLongResults) {
  std::wstring text = L"abc";
  // The text has three characters, so 4 lies one past its end index of 3.
  for (std::int32_t start : {-1, 4}) {
    std::int32_t position = start;
    EXPECT_FALSE(replaceInText(text, L"a", L"b", &position)) << start;
    EXPECT_EQ(position, start);
  }
  std::wstring longest(32766, L'a');
  longest += L"b";  // 32,767 characters: the longest text accepted
  std::int32_t position = 0;
  // Swapping one character for two would give 32,768, one over the limit; the same edit with a
  // single "c" keeps the length and passes.
  EXPECT_FALSE(replaceInText(longest, L"b", L"cc", &position));
  EXPECT_EQ(longest.size(), 32767u);
  EXPECT_EQ(position, 0);
  EXPECT_TRUE(replaceInText(longest, L"b", L"c", &position));
  EXPECT_EQ(longest.back(), L'c');
  // Here the input itself is over the limit, so even a replacement of equal length is refused.
  std::wstring tooLong(32768, L'a');
  EXPECT_FALSE(replaceInText(tooLong, L"a", L"b"));
  EXPECT_EQ(tooLong, std::wstring(32768, L'a'));
}

TEST(RemoveBlanksTest, RemovesSpacesOnlyAndCutsBeyondTheLimit) {
  std::wstring text = L" a b\tc  ";
  removeBlanks(text);
  EXPECT_EQ(text, L"ab\tc");
  std::wstring longText(32767, L'x');
  longText += L" yz";
  removeBlanks(longText);
  EXPECT_EQ(longText, std::wstring(32767, L'x'));
}

TEST(StripQuotesTest, EachEndIsHandledOnItsOwn) {
  const struct {
    const wchar_t* text;
    bool doubleOnly;
    bool removed;
    const wchar_t* result;
  } cases[] = {
      {L"'abc'", false, true, L"abc"},
      {L"'abc'", true, false, L"'abc'"},
      {L"abc\"", true, true, L"abc"},
      {L"\"abc", true, true, L"abc"},
      {L"\"abc'", false, true, L"abc"},
      {L"\"", true, true, L""},
      {L"abc", false, false, L"abc"},
      {L"", false, false, L""},
  };
  // In the case of a lone quote, one character is both the first and the last, so it must be
  // removed just once and leave an empty text.
  for (const auto& c : cases) {
    std::wstring text = c.text;
    EXPECT_EQ(stripQuotes(text, c.doubleOnly), c.removed) << c.text;
    EXPECT_EQ(text, c.result) << c.text;
  }
}

TEST(TrimWhitespaceTest, TrimsBothEndsAndKeepsInnerBlanks) {
  const struct {
    const wchar_t* text;
    const wchar_t* result;
  } cases[] = {
      {L"\t\n a b \r\n\t", L"a b"},
      {L"abc", L"abc"},
      {L" \t\r\n", L""},
      {L"", L""},
      {L"\va\f", L"\va\f"},  // vertical tab and form feed are not trimmed
  };
  for (const auto& c : cases) {
    std::wstring text = c.text;
    trimWhitespace(text);
    EXPECT_EQ(text, c.result);
  }
}

TEST(AsciiCaseTest, ContainsIgnoringCaseFoldsOnlyTheTextsLettersAToZ) {
  struct Case {
    const wchar_t* text;
    const wchar_t* needle;
    bool contains;
  };
  // The needles hold no capitals A to Z, so these cases settle nothing about folding the needle.
  // An empty needle counts as contained.
  const Case cases[] = {
      {L"=QorCalcParam(A1)", L"qorcalcparam", true},
      {L"=1+QORCALCPARAM(B2,1)", L"qorcalcparam", true},
      {L"=qorcalcpara(A1)", L"qorcalcparam", false},  // the text ends before the needle does
      {L"=SUM(A1:A9)", L"qorcalcparam", false},
      {L"", L"qorcalcparam", false},
      {L"=QorOptParam(1)", L"", true},
      {L"=\u00C4bc", L"\u00E4bc", false},  // only A to Z fold
  };
  for (const Case& c : cases)
    EXPECT_EQ(containsIgnoringAsciiCase(c.text, c.needle), c.contains) << std::wstring(c.text);
}
