/*
 * Checks how a reference text of the form name:workbook!worksheet is split into three fields and
 * joined again. Fixed cases pin the edge inputs, random short texts compare the split with a
 * regular expression that states the same grammar, and one very long text checks that length is no
 * obstacle.
 */
#include "dagkelvo/engine/ReusableModelInfo.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

using DAG::Kelvo::ReusableModelInfo;

namespace {

TEST(ReusableModelInfo, SplitsAtTheFirstColonAndTheNextMark) {
  // The colon counts only before the mark: "s!i:j" gives worksheet "i:j" and no workbook. Later
  // separators stay in the last field reached, as in "s:m:x".
  const struct {
    const wchar_t* reference;
    const wchar_t* name;
    const wchar_t* workbook;
    const wchar_t* worksheet;
  } cases[] = {
      {L"s:m!i", L"s", L"m", L"i"},  {L"s!i", L"s", L"", L"i"},     {L"s:m", L"s", L"m", L""},
      {L"s:m:x", L"s", L"m:x", L""}, {L"s!i!j", L"s", L"", L"i!j"}, {L"s!i:j", L"s", L"", L"i:j"},
      {L"", L"", L"", L""},          {L"s:", L"s", L"", L""},       {L"s\n:m", L"", L"", L""},
      {L":!", L"", L"", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "reference " << std::wstring(c.reference).size());
    const ReusableModelInfo info{Vexaro::WString(c.reference)};
    EXPECT_EQ(info.iName, c.name);
    EXPECT_EQ(info.iWorkbook, c.workbook);
    EXPECT_EQ(info.iWorksheet, c.worksheet);
  }
  EXPECT_EQ(ReusableModelInfo(L"s:m!i").createInvokeModel(), L"s:m!i");
  EXPECT_EQ(ReusableModelInfo(L"s:").createInvokeModel(), L"s");
  EXPECT_EQ(ReusableModelInfo(L"s!i").createInvokeModel(), L"s!i");
}

TEST(ReusableModelInfo, AgreesWithTheRegularExpressionOnRandomTexts) {
  // The dot does not match a newline, so a text containing one fails the match and the three
  // expected strings stay empty.
  const std::wregex pattern(L"^(.*?)(?:\\:(.*?)|)(?:\\!(.*?)|)$");
  std::mt19937 generator(70);
  const wchar_t alphabet[] = {L's', L':', L'!', L'\n'};
  for (int round = 0; round < 3000; ++round) {
    std::wstring text(generator() % 8, L's');
    for (wchar_t& c : text) c = alphabet[generator() % 4];
    std::wsmatch match;
    std::wstring name, workbook, worksheet;
    if (std::regex_match(text, match, pattern)) {
      name = match[1].str();
      workbook = match[2].str();
      worksheet = match[3].str();
    }
    const ReusableModelInfo info{Vexaro::WString(text)};
    ASSERT_EQ(info.iName, name) << round;
    ASSERT_EQ(info.iWorkbook, workbook) << round;
    ASSERT_EQ(info.iWorksheet, worksheet) << round;
  }
}

TEST(ReusableModelInfo, AMillionCharacterReferenceSplitsWithoutRecursion) {
  std::wstring reference(1000000, L'x');
  reference[10] = L':';
  reference[500000] = L'!';
  const ReusableModelInfo info{Vexaro::WString(reference)};
  EXPECT_EQ(info.iName.size(), 10u);
  // Indices 11 to 499999 lie between the separators, so the workbook has 499989 characters.
  EXPECT_EQ(info.iWorkbook.size(), 500000u - 11u);
  EXPECT_EQ(info.iWorksheet.size(), 1000000u - 500001u);
}

}  // namespace
