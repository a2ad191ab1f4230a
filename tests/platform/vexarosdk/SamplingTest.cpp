/*
 * Draws simple random and stratified samples from twenty numbered rows and checks their size,
 * order and repeatability. As the ids are the row numbers, sampledIds shows which source rows were
 * drawn. Samplers are set up first and can then transform several times.
 */
#include "platform/vexarosdk/Sampling.h"

#include "VexaroTestFrames.h"

#include <algorithm>

namespace {

using namespace Vexaro;

DataFrame sampledRowsData() {
  std::vector<double> ids;
  for (int i = 0; i < 20; ++i) ids.push_back(i);
  return vexaro_test::numbers({{L"id", ids}});
}

std::vector<int> sampledIds(const DataFrame& sample) {
  std::vector<int> ids;
  for (std::size_t row = 0; row < sample.getNumRows(); ++row)
    ids.push_back(static_cast<int>(sample(row, 0).toDouble()));
  return ids;
}

TEST(SamplingTest, SimpleRandomSamplesHaveTheAskedSizeDistinctOrderedRowsAndRepeatForASeed) {
  // Without settings half of the 20 rows are drawn; a fraction of 0.25 gives 5, and a sample size
  // is taken as it is.
  const std::pair<const wchar_t*, std::size_t> cases[] = {
      {L"{}", 10}, {L"{\"sampleFraction\": 0.25}", 5}, {L"{\"sampleSize\": 7}", 7}};
  for (const auto& [settings, size] : cases) {
    Sampling::SimpleRandomSampler sampler;
    sampler.fromKelvoString(settings);
    const std::vector<int> ids = sampledIds(sampler.transform(sampledRowsData()));
    ASSERT_EQ(ids.size(), size) << settings;
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // Looking at neighbours is enough to rule out duplicates because the ids are sorted.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // The same sampler must give the same rows again, so a call may not carry random state over to
    // the next.
    EXPECT_EQ(sampledIds(sampler.transform(sampledRowsData())), ids);
  }
  Sampling::SimpleRandomSampler other;
  other.setRandomSeed(7);
  EXPECT_NE(sampledIds(other.transform(sampledRowsData())),
            sampledIds(Sampling::SimpleRandomSampler().transform(sampledRowsData())));
  Sampling::SimpleRandomSampler large;
  // Forty rows out of twenty can be had only by drawing rows repeatedly.
  large.setSampleSize(40);
  EXPECT_THROW(large.transform(sampledRowsData()), Exception);
  large.setWithReplacement(true);
  EXPECT_EQ(large.transform(sampledRowsData()).getNumRows(), 40u);
}

TEST(SamplingTest, StratifiedSamplesTakeTheSameShareOfEveryStratum) {
  StringVector strata;
  // Ids 0 to 15 are "big" and 16 to 19 "small", so half of each stratum is 8 and 2 rows.
  for (int i = 0; i < 20; ++i) strata.push_back(i < 16 ? L"big" : L"small");
  Sampling::StratifiedSampler sampler;
  sampler.fromKelvoString(L"{\"sampleFraction\": 0.5}");
  sampler.setStrata(DataFrameColumn(L"s", strata));
  const std::vector<int> ids = sampledIds(sampler.transform(sampledRowsData()));
  ASSERT_EQ(ids.size(), 10u);
  EXPECT_EQ(std::count_if(ids.begin(), ids.end(), [](int id) { return id >= 16; }), 2);
  // Strata are matched to rows one by one, so twenty of them do not fit two rows.
  EXPECT_THROW(sampler.transform(vexaro_test::numbers({{L"id", {1, 2}}})), Exception);
  EXPECT_THROW(Sampling::StratifiedSampler().transform(sampledRowsData()), Exception);
  EXPECT_THROW(sampler.fromKelvoString(L"{\"sampleFraction\": 1.5}"), Exception);
}

}  // namespace
