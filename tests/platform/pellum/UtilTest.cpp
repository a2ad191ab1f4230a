/*
 * Checks numbered names, integer sequences, the text of a number and the reading of whole text
 * files. The cases are independent and concentrate on the ends of each range and on input that
 * must be refused.
 */
#include "InputFiles.h"
#include "platform/pellum/Convert.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/NameGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Vexaro;

TEST(GenerateNames, PrefixFollowedByNumbersUpToEndExclusive) {
  EXPECT_EQ(Util::generateNames(L"Col", 1, 3), (StringVector{L"Col1", L"Col2"}));
  EXPECT_EQ(Util::generateNames(L"Row", 1, 4), (StringVector{L"Row1", L"Row2", L"Row3"}));
  EXPECT_EQ(Util::generateNames(L"", 1, 4), (StringVector{L"1", L"2", L"3"}));
  // A start at or past the end gives no names and is no error.
  EXPECT_TRUE(Util::generateNames(L"X", 3, 3).empty());
  EXPECT_TRUE(Util::generateNames(L"X", 5, 1).empty());
  // The end stays excluded whatever the step: 1, 3, 5 stops before 7, and 3, 1 stops before -1.
  EXPECT_EQ(Util::generateNames(L"V", 1, 6, 2), (StringVector{L"V1", L"V3", L"V5"}));
  EXPECT_EQ(Util::generateNames(L"V", 3, 0, -2), (StringVector{L"V3", L"V1"}));
  // A step of 0 would never reach the end.
  EXPECT_THROW(Util::generateNames(L"V", 1, 6, 0), Exception);
}

TEST(Sequence, CountNumbersFromStartStepApart) {
  EXPECT_EQ(Util::sequence(3, 1, 1), (IntVector{1, 2, 3}));
  EXPECT_EQ(Util::sequence(3, 10, -5), (IntVector{10, 5, 0}));
  EXPECT_TRUE(Util::sequence(0, 1, 1).empty());
  EXPECT_THROW(Util::sequence(-1, 1, 1), Exception);
  // The second number would be 2147483648, which does not fit an int.
  EXPECT_THROW(Util::sequence(3, 2147483647, 1), Exception);
}

TEST(ConvertToString, LocaleFreeShortestTexts) {
  // Each finite text has just as many digits as are needed to read the same double back, which is
  // why a third ends after sixteen.
  const std::pair<double, const wchar_t*> cases[] = {
      {0.1, L"0.1"},
      {-2.5, L"-2.5"},
      {1e21, L"1e+21"},
      {3.0, L"3"},
      {1.0 / 3.0, L"0.3333333333333333"},
      {std::numeric_limits<double>::quiet_NaN(), L"nan"},
      {HUGE_VAL, L"inf"},
      {-HUGE_VAL, L"-inf"}};
  for (auto [value, text] : cases) EXPECT_EQ(Convert::toString(value), WString(text)) << text;
  EXPECT_EQ(Convert::toString(-2147483647 - 1), L"-2147483648");
}

TEST(ReadFile, WholeUtf8TextOrAnException) {
  pellum::test::InputFiles files;
  // The first three bytes are a UTF-8 byte order mark and must not show up in the text; the last
  // three-byte sequence is one character.
  EXPECT_EQ(Util::readFile(files.write("note.txt", "\xEF\xBB\xBFline 1\n\xE2\x82\xAC 2")),
            L"line 1\n\u20ac 2");
  EXPECT_EQ(Util::readFile(files.write("empty.txt", "")), L"");
  EXPECT_THROW(Util::readFile(files.pathOf("missing.txt")), Exception);
  // Each of these files holds bytes that are not well-formed UTF-8: a lead byte without its
  // followers, a slash written in two bytes, and an encoded surrogate.
  EXPECT_THROW(Util::readFile(files.write("latin1.txt", "caf\xE9")), Exception);
  EXPECT_THROW(Util::readFile(files.write("overlong.txt", "\xC0\xAF")), Exception);
  EXPECT_THROW(Util::readFile(files.write("surrogate.txt", "\xED\xA0\x80")), Exception);
}
