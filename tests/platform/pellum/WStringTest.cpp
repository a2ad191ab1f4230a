#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/WString.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace Vexaro;

TEST(WStringMembers, ContainsWithAndWithoutLetterCase) {
  const WString text(L"Data Frame");
  const struct {
    const wchar_t* part;
    bool sensitive;
    bool insensitive;
  } cases[] = {{L"Frame", true, true}, {L"frame", false, true},   {L"A F", false, true},
               {L"", true, true},      {L"Frames", false, false}, {L"\u00c9", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(text.contains(c.part), c.sensitive) << c.part;
    EXPECT_EQ(text.contains(c.part, true), c.sensitive) << c.part;
    EXPECT_EQ(text.contains(c.part, false), c.insensitive) << c.part;
  }
  EXPECT_TRUE(WString().contains(L"", false));
  EXPECT_FALSE(WString().contains(L"a", false));
}

TEST(WStringMembers, TrimRemovesBlanksAtBothEnds) {
  const struct {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {{L"  a b \t\r\n", L"a b"},
               {L"\n\n", L""},
               {L"", L""},
               {L"x", L"x"},
               {L"\u00a0x", L"\u00a0x"}};
  for (const auto& c : cases) {
    WString text(c.in);
    text.trim();
    EXPECT_EQ(text, c.out);
  }
  EXPECT_EQ(WString(3, L'z'), L"zzz");
}

TEST(WStringMembers, Utf16BufferStaysWhileTheTextIsUnchangedAndIsNotShared) {
  WString text(L"a\U0001F600");
  const char16_t* units = text.utf16();
  EXPECT_EQ(std::u16string(units), u"a\U0001F600");
  EXPECT_EQ(text.utf16(), units);
  const WString copy = text;
  EXPECT_NE(copy.utf16(), units);
  text += L"b";
  EXPECT_EQ(std::u16string(text.utf16()), u"a\U0001F600b");
  EXPECT_EQ(std::u16string(copy.utf16()), u"a\U0001F600");
}

TEST(Utf16Conversion, PairsJoinAndLoneSurrogatesStay) {
  const struct {
    const char16_t* units;
    std::wstring points;
  } cases[] = {{u"", L""},
               {u"abc", L"abc"},
               {u"\U00010000\U0010FFFF", std::wstring{wchar_t(0x10000), wchar_t(0x10FFFF)}},
               {u"\xD83D", std::wstring{wchar_t(0xD83D)}},
               {u"\xDE00\xD83D", std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)}},
               {u"\xD83Dx\xDE00", std::wstring{wchar_t(0xD83D), L'x', wchar_t(0xDE00)}}};
  for (const auto& c : cases) {
    EXPECT_EQ(fromUtf16(c.units), c.points);
    EXPECT_EQ(toUtf16(c.points), std::u16string(c.units));
  }
  EXPECT_EQ(fromUtf16(nullptr), L"");
}

// A path's bytes go to wide text and back unchanged, whatever they are:
// well-formed UTF-8 is decoded, any other byte b (a lone byte, a truncated
// or overlong sequence, an encoded surrogate, a byte past 0xF4) is the lone
// surrogate U+DC00 + b, which a message shows as U+FFFD.
TEST(Utf8Conversion, PathBytesRoundTripThroughWideText) {
  const struct {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {"/tmp/data", L"/tmp/data"},
      {"/tmp/d\xc3\xa9j\xc3\xa0/\xe2\x82\xac", L"/tmp/d\u00e9j\u00e0/\u20ac"},
      {"/tmp/da\xffta", std::wstring(L"/tmp/da") + wchar_t(0xDCFF) + L"ta"},
      {"\xc3", std::wstring{wchar_t(0xDCC3)}},
      {"\xc0\xaf", std::wstring{wchar_t(0xDCC0), wchar_t(0xDCAF)}},
      {"\xed\xa0\x80", std::wstring{wchar_t(0xDCED), wchar_t(0xDCA0), wchar_t(0xDC80)}},
      {"\xf5\x80" "a", std::wstring{wchar_t(0xDCF5), wchar_t(0xDC80), L'a'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Vexaro::pathText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(Vexaro::pathBytes(c.text), c.bytes) << c.bytes;
  }
  EXPECT_EQ(Vexaro::toUtf8(Vexaro::pathText("da\xffta")), "da\xef\xbf\xbdta");
  // A surrogate that stands for no byte is no path byte either.
  EXPECT_EQ(Vexaro::pathBytes(std::wstring{wchar_t(0xD800), wchar_t(0xDC7F)}),
            "\xef\xbf\xbd\xef\xbf\xbd");
}

// Wide text of UTF-8, in place of what the output held (longer or
// shorter): ASCII runs, every encoding length at the start, middle and
// end; bytes that are no well-formed UTF-8 (a stray continuation byte, a
// truncated sequence, an overlong form, a surrogate, a code point past
// U+10FFFF) are refused wherever they stand.
TEST(Utf8Conversion, DecodesEveryEncodingLengthAndRefusesMalformedBytes) {
  const std::string run40(40, 'r');
  const std::wstring wideRun40(40, L'r');
  const struct {
    std::string bytes;
    std::wstring text;
  } decoded[] = {
      {"", L""},
      {"x", L"x"},
      {run40, wideRun40},
      {"\xc3\xa9" + run40, L"\u00e9" + wideRun40},
      {run40 + "\xe2\x82\xac" + run40, wideRun40 + L"\u20ac" + wideRun40},
      {"a\xf0\x9f\x98\x80", L"a\U0001F600"},
      {"\x7f\xc2\x80\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf",
       std::wstring{L'\x7f', wchar_t(0x80), wchar_t(0x7FF), wchar_t(0xFFFF), wchar_t(0x10FFFF)}},
  };
  for (const auto& c : decoded)
    for (const std::wstring& before : {std::wstring(), std::wstring(100, L'o')}) {
      std::wstring out = before;
      EXPECT_TRUE(Vexaro::decodeUtf8(c.bytes, out)) << c.bytes;
      EXPECT_EQ(out, c.text) << c.bytes;
    }
  const std::string malformed[] = {"\x80",         "ab\xbf",       "\xc3",
                                   "x\xe2\x82",   "\xc0\xaf",    "\xe0\x80\xaf",
                                   "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff",
                                   "\xc3\x28"};
  for (const std::string& bytes : malformed) {
    std::wstring out = L"old";
    EXPECT_FALSE(Vexaro::decodeUtf8(run40 + bytes + run40, out)) << bytes;
    EXPECT_FALSE(Vexaro::decodeUtf8(bytes, out)) << bytes;
  }
}

// UTF-8 of wide text, appended after what the output holds: ASCII runs of
// any length (also past the widths that are narrowed together), every
// encoding length at the start, middle and end, and wide characters that
// are no Unicode scalar values.
TEST(Utf8Conversion, AppendsEveryEncodingLengthAfterAsciiRunsOfAnyLength) {
  const std::string run40(40, 'r');
  const std::wstring wideRun40(40, L'r');
  const struct {
    std::wstring text;
    std::string bytes;
  } cases[] = {
      {L"", ""},
      {L"x", "x"},
      {wideRun40, run40},
      {wideRun40 + L"\u00e9", run40 + "\xc3\xa9"},
      {L"\u00e9" + wideRun40, "\xc3\xa9" + run40},
      {wideRun40 + L"\u20ac" + wideRun40, run40 + "\xe2\x82\xac" + run40},
      {L"a\U0001F600", "a\xf0\x9f\x98\x80"},
      {std::wstring(17, L'\x7f') + L"\x80", std::string(17, '\x7f') + "\xc2\x80"},
      {std::wstring{L'a', wchar_t(0xD800), L'b'},
       "a\xef\xbf\xbd"
       "b"},
      {std::wstring{wchar_t(0x110000)} + wideRun40, "\xef\xbf\xbd" + run40},
      {std::wstring{wchar_t(-1), L'z'}, "\xef\xbf\xbdz"},
      {std::wstring(33, L'q') + std::numeric_limits<wchar_t>::min(),
       std::string(33, 'q') + "\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    std::string out = "head:";
    Vexaro::appendUtf8(out, c.text);
    EXPECT_EQ(out, "head:" + c.bytes);
    EXPECT_EQ(Vexaro::toUtf8(c.text), c.bytes);
  }
}
