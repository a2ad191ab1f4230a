#include "kelvomod/runtime/Utf8Text.h"

#include <gtest/gtest.h>

using kelvo::fromUtf8;
using kelvo::toUtf8;

TEST(Utf8Text, RoundTripsEveryEncodingLength) {
  const std::wstring text = L"a\u00e9\u20ac\U0001F600z";
  const std::string bytes = toUtf8(text);
  EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(fromUtf8(bytes), text);
}

TEST(Utf8Text, MalformedInputBecomesReplacementCharacters) {
  struct Case { std::string bytes; std::wstring expected; };
  const Case cases[] = {
      {"\xC3", L"\uFFFD"},                  // truncated at the end
      {"\xC3" "A", L"\uFFFDA"},             // continuation missing
      {"\xC0\xAF", L"\uFFFD"},              // overlong '/'
      {"\xED\xA0\x80", L"\uFFFD"},          // surrogate
      {"\xFF" "b", L"\uFFFDb"},             // invalid lead byte
      {"\xF4\x90\x80\x80", L"\uFFFD"},      // above U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(fromUtf8(c.bytes), c.expected);
}

TEST(Utf8Text, NonScalarWideCharactersAreReplaced) {
  const std::wstring text{wchar_t(0xD800), L'x', wchar_t(0x110000)};
  EXPECT_EQ(toUtf8(text), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(Utf8Text, AsciiRunsAndWhatFollowsThem) {
  EXPECT_EQ(fromUtf8(""), L"");
  EXPECT_EQ(toUtf8(L""), "");
  EXPECT_EQ(fromUtf8("=1+2*SQRT(4)"), L"=1+2*SQRT(4)");
  EXPECT_EQ(toUtf8(L"=1+2*SQRT(4)"), "=1+2*SQRT(4)");
  EXPECT_EQ(fromUtf8("ab\xC3\xA9-z"), L"ab\u00e9-z");
  EXPECT_EQ(fromUtf8("abc\xC3"), L"abc\uFFFD");    // truncated after an ASCII run
  const std::wstring negative{L'a', wchar_t(-1)};  // outside ASCII however it is read
  EXPECT_EQ(toUtf8(negative), "a\xEF\xBF\xBD");
}
