/*
 * Runs the summarizer over one numeric and one text column and checks the row it gives for each:
 * full statistics for the numbers, counts with an empty mean for the texts. An empty frame must
 * throw.
 */
#include "platform/vexarosdk/Summarizer.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

TEST(SummarizerTest, SummarizesNumericColumnsAsRAndCountsTexts) {
  DataFrame data = vexaro_test::numbers({{L"x", {3.5, 1.2, 7.7, 4.4, 9.1, 2.6, 5.5, 8.0}}});
  data.append(DataFrameColumn(L"t", StringVector({L"a", L"", L"b", L"a", L"a", L"b", L"a", L"b"}),
                              {false, true, false, false, false, false, false, false}));
  const DataFrame summary = Summarizer().transform(data);
  ASSERT_EQ(summary.getNumRows(), 2u);
  EXPECT_EQ(summary.getColNames(), StringVector({L"variable", L"count", L"missing", L"mean", L"sd",
                                                 L"min", L"q1", L"median", L"q3", L"max"}));
  // R: mean, sd, min, quantile(x, c(.25, .5, .75)), max.
  const double expected[] = {5.25, 2.8198277556312852, 1.2, 3.275, 4.95, 7.775, 9.1};
  for (std::size_t m = 0; m < 7; ++m)
    EXPECT_NEAR(summary(0, 3 + m).toDouble(), expected[m], 1e-14) << m;
  EXPECT_EQ(summary(1, 0).toString(), L"t");
  EXPECT_EQ(summary(1, 1).toInt(), 7);
  EXPECT_EQ(summary(1, 2).toInt(), 1);
  EXPECT_EQ(summary(1, 3).getTypeCode(), EmptyType);
  EXPECT_THROW(Summarizer().transform(DataFrame()), Exception);
}

}  // namespace
