#include "kelvomod/derivatives/FormulaLengthGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Replaces a text by the name of a stored definition and keeps what it did.
class NamingGuard : public FormulaLengthGuard {
 public:
  void shorten(std::wstring& text) override {
    shortenedLengths.push_back(text.size());
    text = L"t" + std::to_wstring(shortenedLengths.size());
  }
  std::vector<std::size_t> shortenedLengths;
};

// A guard whose texts never get shorter: the guard must still stop.
class StubbornGuard : public FormulaLengthGuard {
 public:
  void shorten(std::wstring&) override { ++calls; }
  int calls = 0;
};

}  // namespace

TEST(FormulaLengthGuard, ShortenTwoShortensTheLongerTextWhenTheLimitIsReached) {
  struct Case {
    std::int32_t extra;
    std::size_t first, second;
    std::vector<std::size_t> shortened;  // lengths of the texts shortened, in order
  };
  for (const Case& c : {Case{5, 20000, 12760, {20000}},  // 32,765 reaches the limit
                        Case{0, 16400, 16400, {16400}},  // equal: the second
                        Case{0, 16000, 16000, {}},       // 32,005 stays under
                        Case{0, 16378, 16378, {16378}},  // exactly at the limit
                        Case{0, 16377, 16378, {}}}) {    // one under it
    NamingGuard guard;
    std::wstring first(c.first, L'a');
    std::wstring second(c.second, L'b');
    guard.shortenTwo(c.extra, first, &second);
    EXPECT_EQ(guard.shortenedLengths, c.shortened) << c.first << " + " << c.second;
  }
}

TEST(FormulaLengthGuard, ShortenTwoShortensTwiceWhenOnceIsNotEnough) {
  NamingGuard guard;
  std::wstring first(40000, L'a');
  std::wstring second(40000, L'b');
  guard.shortenTwo(0, first, &second);
  EXPECT_EQ(guard.shortenedLengths, (std::vector<std::size_t>{40000, 40000}));
  EXPECT_TRUE(first == L"t2");
  EXPECT_TRUE(second == L"t1");

  StubbornGuard stubborn;
  stubborn.shortenTwo(0, first.assign(40000, L'a'), &second.assign(40000, L'b'));
  EXPECT_EQ(stubborn.calls, 2);
}

TEST(FormulaLengthGuard, ShortenTwoWithOneTextShortensItOnce) {
  for (std::size_t length : {std::size_t{32750}, std::size_t{32751}}) {
    StubbornGuard guard;
    std::wstring text(length, L'a');
    guard.shortenTwo(5, text, nullptr);
    EXPECT_EQ(guard.calls, length + 5 >= 32756 ? 1 : 0) << length;
  }
}

TEST(FormulaLengthGuard, ShortenFourShortensTheShortestTextUntilTheSumIsUnderTheLimit) {
  NamingGuard guard;
  std::wstring t1(20000, L'a'), t2(5000, L'b'), t3(5000, L'c'), t4(5000, L'd');
  // 11 + 20,000 + 3 x 5,000 reaches the limit: the earliest of the shortest
  // texts goes, and 11 + 20,000 + 2 + 2 x 5,000 is under it.
  guard.shortenFour(11, 1, t1, 1, t2, 1, t3, 1, t4);
  EXPECT_EQ(guard.shortenedLengths, (std::vector<std::size_t>{5000}));
  EXPECT_TRUE(t2 == L"t1");
  EXPECT_EQ(t3.size(), 5000u);
}

TEST(FormulaLengthGuard, ShortenFourKeepsTakingTheShortestTextEvenWhenShortenedBefore) {
  NamingGuard guard;
  std::wstring t1(12000, L'a'), t2(9000, L'b'), t3(20000, L'c'), t4(9000, L'd');
  guard.shortenFour(11, 1, t1, 1, t2, 1, t3, 1, t4);
  EXPECT_EQ(guard.shortenedLengths, (std::vector<std::size_t>{9000, 2, 2, 2}));
  EXPECT_TRUE(t2 == L"t4");
  EXPECT_EQ(t4.size(), 9000u);
}

TEST(FormulaLengthGuard, ShortenFourLeavesShortTextsAloneAndStopsAfterFourPasses) {
  NamingGuard guard;
  std::wstring t1(100, L'a'), t2(100, L'b'), t3, t4;
  guard.shortenFour(11, 1, t1, 1, t2, 1, t3, 1, t4);
  EXPECT_TRUE(guard.shortenedLengths.empty());

  // Weights count: 2 x 17,000 alone is over the limit.
  guard.shortenFour(0, 2, t1.assign(17000, L'a'), 0, t2.assign(5, L'b'), 0, t3, 0, t4);
  EXPECT_EQ(guard.shortenedLengths.size(), 4u);  // the empty texts are the shortest

  StubbornGuard stubborn;
  stubborn.shortenFour(40000, 1, t1, 1, t2, 1, t3, 1, t4);
  EXPECT_EQ(stubborn.calls, 4);
}
