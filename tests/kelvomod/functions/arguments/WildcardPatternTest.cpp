/*
 * Checks wildcard matching of a whole text, comparison with a wildcard pattern, and the search for
 * the first matching part. In patterns a star stands for any run of characters, also an empty one,
 * a question mark for exactly one, and a tilde makes the next special character literal. Letter
 * case is ignored.
 */
#include "kelvomod/functions/arguments/WildcardPattern.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <string_view>

using namespace kelvo;

// For "aaab" and "*aab" the star must first give up on taking nothing, since the third a meets b,
// and then take one a. A tilde at the end of a pattern stands for itself.
TEST(WildcardPattern, StarsBacktrackOverTheText) {
  const struct {
    const wchar_t* text;
    const wchar_t* pattern;
    bool matches;
  } cases[] = {
      {L"aaab", L"*aab", true},
      {L"banana", L"*a", true},
      {L"banana", L"b*n*a", true},
      {L"banana", L"*nan*", true},
      {L"banana", L"*x*", false},
      {L"ab", L"ab*", true},
      {L"ABx", L"ab*", true},
      {L"abc", L"a?c", true},
      {L"ac", L"a?c", false},
      {L"", L"*", true},
      {L"", L"?", false},
      {L"a*b", L"a~*b", true},
      {L"axb", L"a~*b", false},
      {L"what?", L"what~?", true},
      {L"a~b", L"a~~b", true},
      {L"ab~", L"ab~", true},
      {L"mississippi", L"m*iss*ppi", true},
      {L"mississippi", L"m*iss*ppx", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wildcardMatches(c.text, c.pattern), c.matches)
        << std::string(c.text, c.text + std::wcslen(c.text)) << " ~ "
        << std::string(c.pattern, c.pattern + std::wcslen(c.pattern));
}

TEST(WildcardPattern, ComparisonOrdersLikeTextWhenNothingMatches) {
  // Zero means a match, so it covers equal texts in different case and, below, "abc" against "a*".
  EXPECT_EQ(wildcardCompare(L"Apple", L"apple"), 0);
  EXPECT_LT(wildcardCompare(L"a", L"b"), 0);
  EXPECT_GT(wildcardCompare(L"c", L"b"), 0);
  EXPECT_LT(wildcardCompare(L"ab", L"abc"), 0);
  EXPECT_EQ(wildcardCompare(L"abc", L"a*"), 0);
}

// The first start at or after from where a part of the text matches.
TEST(WildcardPattern, FindGivesTheFirstStartOfAMatchingPart) {
  constexpr std::size_t none = std::wstring_view::npos;
  const struct {
    const wchar_t* text;
    const wchar_t* pattern;
    std::size_t from;
    std::size_t at;
  } cases[] = {
      {L"abc", L"a*", 0, 0},        {L"abc", L"b?", 0, 1},      {L"abc", L"c?", 0, none},
      {L"xxABbc", L"a*c", 0, 2},    {L"a*b", L"~*", 0, 1},      {L"abab", L"a?", 1, 2},
      {L"abab", L"*b", 3, 3},       {L"aab", L"a*x", 0, none},  {L"abcabxd", L"ab?d", 0, 3},
      {L"mississippi", L"s*p", 0, 2},
  };
  // The start may lie on the last character: from 3 in "abab" the star of "*b" takes nothing and b
  // matches at 3.
  for (const auto& c : cases)
    EXPECT_EQ(wildcardFind(c.text, c.pattern, c.from), c.at)
        << std::string(c.text, c.text + std::wcslen(c.text)) << " ~ "
        << std::string(c.pattern, c.pattern + std::wcslen(c.pattern));
  // The first start whose head matches decides: no later one can match.
  const std::wstring run(30000, L'a');
  // All 30000 starts match the head "a". Scanning the rest again from each of them would take
  // about 450 million steps.
  EXPECT_EQ(wildcardFind(run, L"a*b", 0), none);
}
