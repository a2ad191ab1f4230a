/*
 * Tests DummyEstimator, a wrapper whose fit returns a new transformer of the wrapped type as a
 * shared pointer. Two frames matched by row position feed the tests: one holds the values, the
 * other goes in as fit's second argument and names each row's stratum. Simple sampling fits
 * without that column, while stratified sampling and oversampling throw an exception of their own
 * when it is empty. The tests share no state; each makes its wrappers anew.
 */
#include "kelvomod/engine/actions/DummyEstimator.h"

#include "platform/vexarosdk/Summarizer.h"

#include <gtest/gtest.h>

namespace Vexaro::Kelvo {
namespace {

// The values double as row labels: 1 to 4 line up with stratum a of strataColumn and 5 and 6 with
// b.
DataFrame strataFrame() {
  DataFrame frame;
  frame.append(Vector{1, 2, 3, 4, 5, 6});
  frame.setColNames({L"x"});
  return frame;
}

DataFrame strataColumn() {
  DataFrame column;
  column.append(StringVector{L"a", L"a", L"a", L"a", L"b", L"b"});
  column.setColNames({L"s"});
  return column;
}

TEST(DummyEstimator, NamesAndSettingsViewsAreTheWrappersOwn) {
  DummyEstimator<Summarizer> summarizer;
  EXPECT_EQ(summarizer.getName(), L"Dummy Estimator");
  EXPECT_EQ(summarizer.setName(L"s1").getName(), L"s1");
  // Any text is accepted without being parsed, and nothing of it shows in the views below.
  summarizer.fromKelvoString(L"not settings at all");
  EXPECT_EQ(summarizer.toKelvo(), L"");
  EXPECT_TRUE(summarizer.toDataFrame().empty());
  EXPECT_EQ(summarizer.toDataFrame().getNumCols(), 0u);
}

TEST(DummyEstimator, EveryFitMakesANewTransformer) {
  const DummyEstimator<Sampling::SimpleRandomSampler> sampler;
  const auto first = sampler.fit(strataFrame(), DataFrame());
  const auto second = sampler.fit(strataFrame(), DataFrame());
  ASSERT_NE(first, nullptr);
  // Both pointers are still held, so unequal addresses prove two separate objects.
  EXPECT_NE(first, second);
  EXPECT_NE(std::dynamic_pointer_cast<Sampling::SimpleRandomSampler>(first), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<Sampling::SimpleRandomSampler>(
                DummyEstimator<Sampling::SimpleRandomSampler>().fit(strataFrame(), strataColumn())),
            nullptr);
}

TEST(DummyEstimator, StratifiedAndOversamplingFitsNeedTheirColumn) {
  const DummyEstimator<Sampling::StratifiedSampler> stratified;
  try {
    stratified.fit(strataFrame(), DataFrame());
    FAIL() << "no failure";
  } catch (const NoStrata& e) {
    EXPECT_STREQ(e.what(), "No strata column in the dataset.");
    EXPECT_EQ(e.code(), 317);
  }
  try {
    DummyEstimator<Oversampling::Partitioner>().fit(strataFrame(), DataFrame());
    FAIL() << "no failure";
  } catch (const NoPartitioVariable& e) {
    EXPECT_STREQ(e.what(), "No partition variable column in the dataset.");
    // Both failures carry the same code, so a caller can tell them apart by type or message only.
    EXPECT_EQ(e.code(), 317);
  }

  // Half the rows of each stratum: two of the four a rows, one of the two b.
  const auto sampler = stratified.fit(strataFrame(), strataColumn());
  ASSERT_NE(std::dynamic_pointer_cast<Sampling::StratifiedSampler>(sampler), nullptr);
  const DataFrame sample = sampler->transform(strataFrame());
  ASSERT_EQ(sample.getNumRows(), 3u);
  int low = 0;
  // A value of at most 4 marks a row of stratum a; two of those among three rows leave one for b.
  for (std::size_t row = 0; row < 3; ++row) low += sample(row, 0).toDouble() <= 4 ? 1 : 0;
  EXPECT_EQ(low, 2);
  EXPECT_EQ(stratified.getName(), L"Dummy Estimator");

  const auto partitioner =
      DummyEstimator<Oversampling::Partitioner>().fit(strataFrame(), strataColumn());
  EXPECT_NE(std::dynamic_pointer_cast<Oversampling::Partitioner>(partitioner), nullptr);
}

}  // namespace
}  // namespace Vexaro::Kelvo
