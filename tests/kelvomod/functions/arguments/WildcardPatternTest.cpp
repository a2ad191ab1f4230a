#include "kelvomod/functions/arguments/WildcardPattern.h"

#include <gtest/gtest.h>

using namespace kelvo;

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
  EXPECT_EQ(wildcardCompare(L"Apple", L"apple"), 0);
  EXPECT_LT(wildcardCompare(L"a", L"b"), 0);
  EXPECT_GT(wildcardCompare(L"c", L"b"), 0);
  EXPECT_LT(wildcardCompare(L"ab", L"abc"), 0);
  EXPECT_EQ(wildcardCompare(L"abc", L"a*"), 0);
}
