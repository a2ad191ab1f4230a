#include "kelvomod/runtime/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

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

// Long ASCII runs are decoded a block at a time: a sequence outside ASCII,
// a bad byte or the end may fall anywhere in or after such a block.
TEST(Utf8Text, AsciiRunsOfEveryLengthAroundOtherSequences) {
  for (std::size_t before = 0; before <= 70; ++before) {
    SCOPED_TRACE(before);
    const std::string ascii(before, 'a');
    const std::wstring wide(before, L'a');
    EXPECT_EQ(fromUtf8(ascii), wide);
    EXPECT_EQ(fromUtf8(ascii + "\xC3\xA9" + std::string(before % 37, 'b')),
              wide + L"\u00e9" + std::wstring(before % 37, L'b'));
    EXPECT_EQ(fromUtf8(ascii + "\xFF" + ascii + "\xE2\x82"), wide + L"\uFFFD" + wide + L"\uFFFD");
    EXPECT_EQ(fromUtf8(ascii + std::string(1, '\0') + "z"), wide + std::wstring(1, L'\0') + L"z");
  }
}
