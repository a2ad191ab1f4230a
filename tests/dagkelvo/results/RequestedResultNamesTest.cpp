/*
 * Checks how requested result names are matched against the names in a list. A lookup returns the
 * matching entry's head, address or spelling, or empty text when nothing matches, while a null
 * list restricts nothing and lets names through. The set helpers search and erase without regard
 * to case, and the collecting function merges names taken from dotted bindings with an element's
 * own.
 */
#include "dagkelvo/results/RequestedResultNames.h"

#include <gtest/gtest.h>

namespace DAG::Kelvo {
namespace {

TEST(RequestedResultNames, ResolveTriesHeadsThenIndexesThenAddresses) {
  struct Case {
    Vexaro::StringVector list;
    const wchar_t* name;
    const wchar_t* output;
  };
  // The answer has the list's spelling, so X gives x. Only the text before the first dot is a
  // head: x.y.z answers to x but not to x.y. An address matches whatever its sheet and dollar
  // signs.
  const Case cases[] = {
      {{L"x.finalValue", L"y"}, L"X", L"x"},
      {{L"x.finalValue", L"y"}, L"Y", L"y"},
      {{L"A[1]"}, L"a", L"A"},
      {{L"Sheet1!$B$2"}, L"B2", L"Sheet1!$B$2"},
      {{L"B2.finalValue"}, L"Model!$B$2", L"B2"},
      {{L"x.y.z"}, L"x", L"x"},
      {{L"x.y.z"}, L"x.y", L""},
      {{L"q", L"r"}, L"s", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolveRequestedName(&c.list, c.name), c.output) << c.name;
  EXPECT_EQ(resolveRequestedName(nullptr, L"Profit"), L"Profit");

  const Vexaro::StringVector list{L"b.trials"};
  // a matches nothing and is passed over; the result is the head of b.trials.
  EXPECT_EQ(findFirstMapped(&list, NameSet{L"a", L"B", L"b"}), L"b");
  EXPECT_EQ(findFirstMapped(&list, NameSet{L"a"}), L"");
  EXPECT_EQ(findFirstMapped(nullptr, NameSet{L"first", L"second"}), L"first");
}

TEST(RequestedResultNames, ListedResultsAndCaseFreeSetOperations) {
  const Vexaro::StringVector list{L"xy", L"z"};
  // x counts as listed through xy, so a whole match is not needed.
  EXPECT_TRUE(isListedResult(L"x", &list));
  EXPECT_TRUE(isListedResult(L"Z", &list));
  EXPECT_FALSE(isListedResult(L"w", &list));
  EXPECT_TRUE(isListedResult(L"w", nullptr));

  NameSet names{L"finalValue", L"Trials", L"trialsMean"};
  EXPECT_TRUE(containsNoCase(names, L"FINALVALUE", false));
  EXPECT_FALSE(containsNoCase(names, L"final", false));
  EXPECT_TRUE(containsNoCase(names, L"final", true));
  // With true a partial match is enough, yet only the first one goes: Trials is erased and
  // trialsMean stays.
  eraseFirstNoCase(names, L"trials", true);
  EXPECT_EQ(names, (NameSet{L"finalValue", L"trialsMean"}));
  eraseFirstNoCase(names, L"FinalValue", false);
  EXPECT_EQ(names, (NameSet{L"trialsMean"}));
}

TEST(RequestedResultNames, CollectTakesTwoPieceBindingsOfTheElementThenItsOwn) {
  const Vexaro::StringVector bindings{L"Profit.finalValue", L"profit.trials", L"Cost.finalValue",
                                      L"Profit", L"Profit.x.y", L"Profit..", L"Profit.trials"};
  // Bindings of one or three pieces, or of another element, give nothing, and the second trials
  // adds no duplicate. With false, the element's own percentiles is left out.
  EXPECT_EQ(collectResultNames({L"percentiles"}, L"Profit", &bindings, false),
            (NameSet{L"finalValue", L"trials"}));
  EXPECT_EQ(collectResultNames({L"percentiles", L"trials"}, L"Profit", &bindings, true),
            (NameSet{L"finalValue", L"trials", L"percentiles"}));
  EXPECT_EQ(collectResultNames({L"mean"}, L"Profit", nullptr, true), (NameSet{L"mean"}));
}

}  // namespace
}  // namespace DAG::Kelvo
