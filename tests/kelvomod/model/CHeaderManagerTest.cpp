/*
 * Drives the small scanners that cut statement heads apart: conditions in parentheses, loop heads,
 * comparison symbols and bracketed index names. A scanner keeps its place in the text, so the
 * order of calls matters: a word, then the symbol after it, then the step to the next index. The
 * last test maps the head word of a loop to its kind code.
 */
#include "kelvomod/model/CHeaderManager.h"
#include "kelvomod/model/statements/CFormulaLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

TEST(CHeaderManager, ReadConditionTakesTheTextBetweenTheFirstAndTheLastParenthesis) {
  const struct {
    const wchar_t* key;
    bool ok;
    const wchar_t* condition;
  } cases[] = {
      {L"if(a > (b+1))", true, L"a > (b+1)"},
      {L"if (x > 0)  ", true, L"x > 0"},
      {L"while(\t a<=b )", true, L"a<=b "},
      {L"if(a > b", false, nullptr},
      {L"if x > 0", false, nullptr},
      {L"if(", false, nullptr},
  };
  for (const auto& c : cases) {
    CLogicManager head(c.key);
    std::wstring condition;
    EXPECT_EQ(head.readCondition(condition), c.ok) << c.key;
    // Refused rows carry a null condition, so the text is compared only after a success. Blanks
    // after the opening parenthesis are dropped, but those before the closing one stay, as in
    // "a<=b ".
    if (c.ok) {
      EXPECT_EQ(condition, c.condition) << c.key;
    }
  }
}

TEST(CHeaderManager, LoopHeadsSplitIntoWordsSymbolsAndIndices) {
  CLoopManager head(L"sum ( i in 'Regions', k = 1/2/2020 )");
  std::wstring word;
  std::vector<std::wstring> read;
  ASSERT_TRUE(head.nextWord(word));
  read.push_back(word);
  ASSERT_TRUE(head.nextSymbol(word));
  read.push_back(word);
  // Each round reads a name, its symbol and its domain. The comma makes nextIndex true after the
  // first round; the closing parenthesis makes it false after the second and stays the current
  // character. Quotes around Regions are dropped, and the date's slashes do not split it.
  for (int i = 0; i < 2; ++i) {
    head.nextWord(word);
    read.push_back(word);
    head.nextSymbol(word);
    read.push_back(word);
    head.nextWord(word);
    read.push_back(word);
    EXPECT_EQ(head.nextIndex(), i == 0);
  }
  EXPECT_EQ(read, (std::vector<std::wstring>{L"sum", L"(", L"i", L"in", L"Regions", L"k", L"=",
                                             L"1/2/2020"}));
  EXPECT_EQ(head.current(), L')');
}

TEST(CHeaderManager, LogicSymbolsTakeASecondCharacter) {
  // The lone > at the end has no second character to take and is still returned.
  CLogicManager head(L"a <= b <> c >");
  std::wstring word, symbol;
  std::vector<std::wstring> symbols;
  while (head.nextWord(word) && head.nextSymbol(symbol)) symbols.push_back(symbol);
  EXPECT_EQ(symbols, (std::vector<std::wstring>{L"<=", L"<>", L">"}));
}

TEST(CHeaderManager, ATextOver255CharactersIsNotTaken) {
  // Three characters, 251 and the closing parenthesis make 255, the longest text accepted; one
  // more x makes 256.
  const std::wstring longest = L"if(" + std::wstring(251, L'x') + L")";
  CLogicManager fits(longest);
  std::wstring condition;
  EXPECT_TRUE(fits.readCondition(condition));
  EXPECT_EQ(condition.size(), 251u);
  CLogicManager tooLong(L"if(" + std::wstring(252, L'x') + L")");
  EXPECT_FALSE(tooLong.taken());
  EXPECT_FALSE(tooLong.readCondition(condition));
}

TEST(CHeaderManager, IndexNamesStopAtCommasSpacesAndTheClosingBracket) {
  CIndexManager names(L"[i, k]");
  std::wstring name;
  std::vector<std::wstring> read;
  do {
    ASSERT_TRUE(names.nextWord(name));
    read.push_back(name);
  } while (names.nextIndex());
  EXPECT_EQ(read, (std::vector<std::wstring>{L"i", L"k"}));
}

TEST(CFormulaLoop, SetKindKnowsTheSevenHeadWords) {
  CFormulaLoop loop;
  const struct {
    const wchar_t* word;
    std::int32_t kind;
  } cases[] = {{L"for", 1},  {L"Loop", 2}, {L"SUM", 3}, {L"ave", 4},
               {L"prod", 5}, {L"min", 6},  {L"MAX", 7}};
  for (const auto& c : cases) {
    EXPECT_TRUE(loop.setKind(c.word));
    EXPECT_EQ(loop.loopKindCode, c.kind);
    EXPECT_EQ(CJCodeObj::loopKind(&loop), c.kind);
  }
  // An unknown word also clears the code left by MAX, so no earlier kind survives a failed call.
  EXPECT_FALSE(loop.setKind(L"total"));
  EXPECT_EQ(loop.loopKindCode, 0);
  CJCodeObj compound(statementkind::compound);
  // Statements other than loops, and a null pointer, have kind 0, so callers need not test first.
  EXPECT_EQ(CJCodeObj::loopKind(&compound), 0);
  EXPECT_EQ(CJCodeObj::loopKind(nullptr), 0);
}

}  // namespace
