/*
 * Pins down how result keys are told apart, renamed, refused and checked for faults, using tables
 * of sample keys passed to free functions. The tests share no state, so they can run in any order.
 * A failing loop check prints its key, which identifies the table row.
 */
#include "brennix/problem/ResultRequestWords.h"

#include <gtest/gtest.h>

#include <string>

namespace Corvane::DAG {
namespace {

TEST(ResultRequestWords, ResultKeys) {
  struct Case {
    const wchar_t* key;
    bool property, statistic, correlation;
  };
  // No row sets more than one flag, so the three kinds stay disjoint. Case is ignored (STDDEV),
  // and text before the call is tolerated (x SigmaCpk(1,2)). A bare percentile matches none,
  // because it needs its argument list.
  const Case cases[] = {
      {L"STDDEV", true, false, false},          {L"theoStDev", true, false, false},
      {L"distInfo", true, false, false},        {L"Percentile(0.9)", false, true, false},
      {L"x SigmaCpk(1,2)", false, true, false}, {L"Correlation(a,b)", false, false, true},
      {L"spearmanRho(a)", false, false, true},  {L"percentile", false, false, false},
      {L"formula", false, false, false},        {L"", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isResultProperty(c.key), c.property) << c.key;
    EXPECT_EQ(isStatisticCall(c.key), c.statistic) << c.key;
    EXPECT_EQ(isCorrelationCall(c.key), c.correlation) << c.key;
  }
}

TEST(ResultRequestWords, RequestedNames) {
  // Aliases map to one spelling whatever their case, while Mean and percentile(0.5) come back
  // unchanged, capitals included.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"Average", L"mean"},
      {L"expectation", L"mean"},
      {L"maximum", L"max"},
      {L"VAR", L"variance"},
      {L"theoKurt", L"TheoKurtosis"},
      {L"theoStDev", L"TheoStdDev"},
      {L"Mean", L"Mean"},
      {L"percentile(0.5)", L"percentile(0.5)"}};
  for (const auto& [key, name] : cases) EXPECT_EQ(requestedResultName(key), name) << key;
}

// A key that asks for no result is refused with the keys that do, the
// closest first.
TEST(ResultRequestWords, RefusalsListTheAcceptedKeys) {
  const std::wstring refused = refusedResultKey(L"bogus");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(refused.rfind(L"bogus; accepted: ", 0), 0u);
  EXPECT_NE(refused.find(L" more"), std::wstring::npos);
  EXPECT_EQ(refusedResultKey(L"percentil").rfind(L"percentil; accepted: percentiles, percentile(…), ", 0), 0u)
      << refusedResultKey(L"percentil");
  EXPECT_EQ(refusedResultKey(L"meen").rfind(L"meen; accepted: mean, ", 0), 0u);
  for (const wchar_t* key : {L"Percentile(0.9)", L"average", L"correlation(a, b)"})
    EXPECT_TRUE(isResultRequest(key)) << key;
  for (const wchar_t* key : {L"bogus", L"value", L"percentile"}) EXPECT_FALSE(isResultRequest(key));
}

// A statistic call is read as the statistic's text is, before any trial:
// only a call that names no statistic, or that its function would not take,
// has a fault.
TEST(ResultRequestWords, StatisticCallsWithTheirFaults) {
  // An unknown bare word such as bogus has no fault here, although isResultRequest rejects it.
  for (const wchar_t* key : {L"mean", L"bogus", L"percentile(0.9)", L"Correlation(a, b)",
                             L"distInfo(2)", L"sigmacpk(1, 2)[3]"})
    EXPECT_EQ(statisticCallFault(key), L"") << key;
  // Both 0.9 and 1 count as arguments; the output itself does not.
  EXPECT_EQ(statisticCallFault(L"percentile(0.9, 1)"),
            L"The statistic 'percentile(0.9, 1)' takes 1 argument after the output, not 2.");
  EXPECT_EQ(statisticCallFault(L"x percentile(0.9)"),
            L"The statistic 'x percentile(0.9)' names no statistic.");
}

}  // namespace
}  // namespace Corvane::DAG
