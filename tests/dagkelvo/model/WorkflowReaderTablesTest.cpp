#include "dagkelvo/model/WorkflowReaderTables.h"

#include <gtest/gtest.h>

namespace {

TEST(WorkflowReaderTables, ResultKeys) {
  struct Case {
    const wchar_t* key;
    bool property, statistic, correlation;
  };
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

TEST(WorkflowReaderTables, RequestedNames) {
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

TEST(WorkflowReaderTables, SectionsIgnoringCase) {
  EXPECT_EQ(sectionOfKey(L"INPUTPARAMETERS"), WorkflowSection::inputParameters);
  EXPECT_EQ(sectionOfKey(L"using"), WorkflowSection::usingText);
  EXPECT_EQ(sectionOfKey(L"decisionTables"), WorkflowSection::skipped);
  EXPECT_EQ(sectionOfKey(L"flowName"), WorkflowSection::none);
  ASSERT_NE(resultEntryKindOf(WorkflowSection::actions), nullptr);
  EXPECT_STREQ(resultEntryKindOf(WorkflowSection::actions)->valueType, L"dataset");
  EXPECT_EQ(resultEntryKindOf(WorkflowSection::outputResults), nullptr);
}

}  // namespace
