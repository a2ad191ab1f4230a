/*
 * Checks the distance that ranks accepted words against a refused one, and the detail text listing
 * them nearest first.
 */
#include "kelvomod/model/AcceptedWords.h"

#include <gtest/gtest.h>

TEST(AcceptedWords, EditDistanceFoldsAsciiLettersOnly) {
  EXPECT_EQ(kelvo::foldedEditDistance(L"Target", L"targetCol"), 3u);
  EXPECT_EQ(kelvo::foldedEditDistance(L"", L"abc"), 3u);
  EXPECT_EQ(kelvo::foldedEditDistance(L"kitten", L"sitting"), 3u);
  // The accented letters differ in case alone, yet count as one substitution.
  EXPECT_EQ(kelvo::foldedEditDistance(L"\u00c9t\u00e9", L"\u00e9t\u00e9"), 1u);
}

TEST(AcceptedWords, TheDetailOrdersByDistanceThenNameAndCountsTheRest) {
  // Equal distances sort by name, bat before cart; the repeated cart counts once, leaving dog as
  // the rest.
  EXPECT_EQ(kelvo::refusedWordDetail(L"cat", {L"dog", L"cart", L"cat", L"bat", L"cart"}, 3),
            L"cat; accepted: cat, bat, cart, and 1 more");
  EXPECT_EQ(kelvo::refusedWordDetail(L"x", {}), L"x");
  EXPECT_EQ(kelvo::refusedSettingDetail(L"profit.sense", L"maximise", {L"min", L"max"}),
            L"profit.sense: maximise; accepted: max, min");
}
