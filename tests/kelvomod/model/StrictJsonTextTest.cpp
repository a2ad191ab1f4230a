/*
 * Compares the whole output of strictJsonText with the strict JSON expected for a captured text of
 * the form name : value, with and without substitutions.
 */
#include "kelvomod/model/StrictJsonText.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

// A backslash inside single quotes is an ordinary character and comes out doubled, while \" in a
// double-quoted text stays an escape. Numbers are rewritten where JSON does not allow their form,
// as 007 to 7.
TEST(StrictJsonTextTest, RelaxedTextBecomesStrictJson) {
  const struct {
    const wchar_t* captured;
    const wchar_t* json;
  } cases[] = {
      {L"p : {a: 'x', \"b\": TRUE, c: [1, -2.5, NULL]}",
       L"\"p\": {\"a\": \"x\", \"b\": true, \"c\": [1, -2.5, null]}"},
      {L"p : {\n# a comment\n a: \"tab\there\"}", L"\"p\": {\"a\": \"tab\\there\"}"},
      {L"p : {my key: \"q\\\"uote\", k: 'C:\\new'}",
       L"\"p\": {\"my key\": \"q\\\"uote\", \"k\": \"C:\\\\new\"}"},
      {L"p : [0.1, 1e300, -2147483648]", L"\"p\": [0.1, 1e300, -2147483648]"},
      {L"p : [5., 007, - 5, .5]", L"\"p\": [5, 7, -5, 0.5]"},
      {L"p : {a: \"\x01\"}", L"\"p\": {\"a\": \"\\u0001\"}"},
  };
  for (const auto& c : cases) EXPECT_EQ(strictJsonText(c.captured), c.json) << c.captured;
}

// Matching is case-sensitive and needs the whole string, so "K" and "k2" stay. A key equal to the
// name is kept too, and the replacement goes in without quotes.
TEST(StrictJsonTextTest, OnlyStringsEqualToANameAreReplaced) {
  const JsonSubstitutions subs = {{L"k", L"5"}};
  EXPECT_EQ(
      strictJsonText(L"p : {\"k\": \"k\", x: \"K\", y: \"k2\", z: ['k', {\"k\": 'k'}]}", subs),
      L"\"p\": {\"k\": 5, \"x\": \"K\", \"y\": \"k2\", \"z\": [5, {\"k\": 5}]}");
}

// The lexer's captures are model text in UTF-8; a wide text reads the same.
TEST(StrictJsonTextTest, ModelTextAndWideTextGiveTheSameJson) {
  const std::string captured = "v : {\xC3\xA9t\xC3\xA9: ['\xE2\x82\xAC', \"\xF0\x9F\x98\x80\"]}";
  const std::wstring json = L"\"v\": {\"\u00e9t\u00e9\": [\"\u20ac\", \"\U0001F600\"]}";
  EXPECT_EQ(strictJsonText(captured), json);
  EXPECT_EQ(strictJsonText(std::wstring(L"v : {\u00e9t\u00e9: ['\u20ac', \"\U0001F600\"]}")), json);
}

}  // namespace
