/*
 * Exercises the exported functions for summaries, random sampling, histograms and column scaling,
 * mainly on one eight-row frame with columns x and y. Summaries are checked by comparing a short
 * overload with a call that spells out the remaining values; the other tests use counts and
 * statistics worked out for their data. The stateful objects are created, set, used and deleted
 * through raw pointers, each with the delete function of its own type. Refused input adds to the
 * reports of the RecordingCallbacks base, and these pile up within a test, so the order of calls
 * fixes the expected counts.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/SamplingScalingExports.h"
#include "platform/pellum/UtilSummaries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Vexaro;

namespace {

// x has mean 5 and squared deviations adding up to 32; y holds 1 to 8 in mixed order, with mean
// 4.5 and a sum of 42. Both span 7. The histogram and scaler expectations rest on these numbers,
// so a changed value here needs new ones there.
DataFrame samplingFrame() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x", Vector{2, 4, 4, 4, 5, 5, 7, 9}));
  frame.append(DataFrameColumn(L"y", Vector{1, 3, 2, 8, 5, 6, 7, 4}));
  return frame;
}

// Every number of a result frame, column after column; the frame is freed.
std::vector<double> summaryNumbers(DataFrame* result) {
  // Taking ownership first frees the frame on each way out, also when reading a column throws.
  const std::unique_ptr<DataFrame> frame(result);
  std::vector<double> values;
  // A null result becomes an empty list, which expectSameSummary rejects when it is the expected
  // side.
  if (!frame) return values;
  for (std::size_t c = 0; c < frame->getNumCols(); ++c) {
    // The converted column needs a name of its own: both iterators must come from the same object,
    // and it has to live until the insert is done.
    const Vector column = (*frame)(Util::all, c).toDoubleVector();
    values.insert(values.end(), column.items().begin(), column.items().end());
  }
  return values;
}

void expectSameSummary(const std::vector<double>& actual, const std::vector<double>& expected) {
  // Without this check, two calls that both returned null would give two empty lists and pass as
  // equal. A failed ASSERT leaves only this helper, so the calling test goes on.
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // NaN is unequal even to itself, so it needs its own test. Other numbers get no tolerance:
    // equal settings must give equal results.
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << i;
    } else {
      EXPECT_EQ(actual[i], expected[i]) << i;
    }
  }
}

}  // namespace

class SamplingScalingExports : public RecordingCallbacks {};

TEST_F(SamplingScalingExports, ShortenedSummariesFillTheDeclaredDefaults) {
  const DataFrame frame = samplingFrame();
  const DataFrameColumn column = frame(Util::all, std::size_t{0});
  expectSameSummary(
      summaryNumbers(CSharp_Vexaro_Summarizer_sixSigma__SWIG_5(&column)),
      summaryNumbers(CSharp_Vexaro_Summarizer_sixSigma__SWIG_0(&column, 0.05, 0.95, 0, 6, 0)));
  // Given values replace the leading defaults and the rest stay, so 0.1 and 0.8 are followed by 0,
  // 6 and 0. The expected frame is put on the heap because summaryNumbers frees what it receives.
  expectSameSummary(
      summaryNumbers(CSharp_Vexaro_Summarizer_sixSigma__SWIG_3(&column, 0.1, 0.8)),
      summaryNumbers(new DataFrame(Util::sixSigmaSummary(column, 0.1, 0.8, 0.0, 6.0, 0.0))));
  expectSameSummary(
      summaryNumbers(CSharp_Vexaro_Summarizer_sixSigma__SWIG_10(&frame, 0.2)),
      summaryNumbers(new DataFrame(Util::sixSigmaSummary(frame, 0.2, 0.95, 0.0, 6.0, 0.0))));
  expectSameSummary(summaryNumbers(CSharp_Vexaro_Summarizer_advancedSummary__SWIG_11(&frame)),
                    summaryNumbers(CSharp_Vexaro_Summarizer_advancedSummary__SWIG_6(
                        &frame, 2, 2, 0.95, 0.95, 0.95)));
  expectSameSummary(
      summaryNumbers(CSharp_Vexaro_Summarizer_advancedSummary__SWIG_2(&column, 3, 1, 0.9)),
      summaryNumbers(new DataFrame(Util::advancedSummary(column, 3, 1, 0.9, 0.95, 0.95))));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(SamplingScalingExports, SamplerEnumsCrossAsTwoValuesAndSettersAnswerTheirObject) {
  auto* sampler = CSharp_new_Vexaro_Sampling_SimpleRandomSampler__SWIG_0();
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_setReplaceOption(sampler, 7), sampler);
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_getReplaceOption(sampler), 1u);
  // The low byte of 0x100 is zero, so a flag cut down to one byte would read back as 0. The whole
  // integer has to be tested for non-zero.
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_setSortIndexes(sampler, 0x100), sampler);
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_getSortIndexes(sampler), 1u);
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_setSampleSize(sampler, 5), sampler);
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_setSeed(sampler, 3), sampler);
  // With replacement and sorted: five positions among 0..3, increasing.
  const std::unique_ptr<IntVector> drawn(
      CSharp_Vexaro_Sampling_SimpleRandomSampler_getSampledIndexes(sampler, 4));
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->size(), 5u);
  // Five draws from four positions repeat at least one, so neighbours may be equal and the order
  // check has to be less-or-equal.
  for (std::size_t i = 0; i < drawn->size(); ++i) {
    EXPECT_TRUE((*drawn)[i] >= 0 && (*drawn)[i] < 4);
    if (i > 0) {
      EXPECT_LE((*drawn)[i - 1], (*drawn)[i]);
    }
  }
  // Without replacement five of four rows cannot be drawn.
  CSharp_Vexaro_Sampling_SimpleRandomSampler_setReplaceOption(sampler, 0);
  // The sample size is still 5 and only the replace option has changed, so the null comes from
  // that change.
  EXPECT_EQ(CSharp_Vexaro_Sampling_SimpleRandomSampler_getSampledIndexes(sampler, 4), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Sampling_SimpleRandomSampler(sampler);
}

TEST_F(SamplingScalingExports, StratifiedSamplerDrawsPerStratum) {
  const DataFrameColumn strata(L"s", StringVector{L"a", L"b", L"a", L"a", L"b", L"c", L"a", L"b"});
  // The labels hold four a, three b and one c, so the smallest stratum has one row. That is also
  // the largest equal sample per stratum that can be drawn without replacement.
  EXPECT_EQ(CSharp_Vexaro_Sampling_StratifiedSampler_minNumStrata(&strata), 1);
  auto* sampler = CSharp_new_Vexaro_Sampling_StratifiedSampler__SWIG_0();
  CSharp_Vexaro_Sampling_StratifiedSampler_setStratificationMethod(sampler, Sampling::EqualStrata);
  CSharp_Vexaro_Sampling_StratifiedSampler_setStratumSampleSize(sampler, 1);
  const std::unique_ptr<IntVector> drawn(
      CSharp_Vexaro_Sampling_StratifiedSampler_getSampledIndexes(sampler, &strata));
  ASSERT_TRUE(drawn);
  ASSERT_EQ(drawn->size(), 3u);
  const wchar_t* expected[] = {L"a", L"b", L"c"};
  // Results come stratum by stratum, not in row order. Position a may be any of 0, 2, 3 and 6, b
  // any of 1, 4 and 7, and c only 5, so the test looks up the label at each drawn position instead
  // of fixing the positions.
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(strata[static_cast<std::size_t>((*drawn)[i])].toString(), expected[i]);
  // Two rows of the one-row stratum "c" cannot be drawn without replacement.
  CSharp_Vexaro_Sampling_StratifiedSampler_setStratumSampleSize(sampler, 2);
  EXPECT_EQ(CSharp_Vexaro_Sampling_StratifiedSampler_getSampledIndexes(sampler, &strata), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  EXPECT_EQ(CSharp_Vexaro_Sampling_StratifiedSampler_getSampledIndexes(sampler, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null"});
  CSharp_delete_Vexaro_Sampling_StratifiedSampler(sampler);
}

TEST_F(SamplingScalingExports, HistogramBinsAreKeptPerColumnAndCheckedBeforeUse) {
  auto* summarizer = CSharp_new_Vexaro_Summarizer__SWIG_0();
  const WString x(L"x");
  EXPECT_EQ(CSharp_Vexaro_Summarizer_setNumBins(summarizer, &x, 7), summarizer);
  EXPECT_EQ(CSharp_Vexaro_Summarizer_setNumBins(summarizer, nullptr, 3), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  // Zero bins are refused without touching the stored value, which is still 7 when read back
  // below.
  EXPECT_EQ(CSharp_Vexaro_Summarizer_setNumBins(summarizer, &x, 0), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  EXPECT_EQ(CSharp_Vexaro_Summarizer_getNumBins(summarizer, &x), 7);
  // x = 2 .. 9 in 7 bins of width 1: 2 | 4 4 4 | 5 5 | 7 | 9 (the last closed).
  const DataFrame frame = samplingFrame();
  const DataFrameColumn column = frame(Util::all, std::size_t{0});
  const std::unique_ptr<DataFrame> table(
      CSharp_Vexaro_Summarizer_histogram__SWIG_0(summarizer, &column));
  ASSERT_TRUE(table);
  // Bin i starts at 2 + i and excludes its upper edge, so both 5s count in the bin from 5 and not
  // in the one before. The counts add up to the eight rows.
  expectNumbersNear(frameColumn(*table, L"count"), {1, 0, 3, 2, 0, 1, 1}, 0);
  expectNumbersNear(frameColumn(*table, L"lower"), {2, 3, 4, 5, 6, 7, 8}, 1e-12);
  const std::unique_ptr<DataFrameVector> both(
      CSharp_Vexaro_Summarizer_histogram__SWIG_1(summarizer, &frame));
  ASSERT_TRUE(both);
  ASSERT_EQ(both->size(), 2u);
  // The 7 bins were set for x alone, so y is cut into the default number, 10.
  EXPECT_EQ((*both)[1].getNumRows(), 10u);
  const DataFrameColumn text(L"t", StringVector{L"a", L"b"});
  EXPECT_EQ(CSharp_Vexaro_Summarizer_histogram__SWIG_0(summarizer, &text), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  CSharp_delete_Vexaro_Summarizer(summarizer);
}

// The expected shifts and scales come from tests/bindings/csharp/reference/
// scaler-reference.py (NumPy) on the same frame.
TEST_F(SamplingScalingExports, ScalerStatisticsAgreeWithNumPy) {
  struct Case {
    Scaler::Technique technique;
    double correction;
    double xShift, xScale, yShift, yScale;
  };
  // The correction is subtracted from the row count before dividing: x gives sqrt(32 / 7) = 2.138
  // with 1 and sqrt(32 / 8) = 2 with 0. Normalize takes the minimum as shift and the range as
  // scale, for x 2 and 9 - 2 = 7.
  const Case cases[] = {{Scaler::Standardize, 1.0, 5.0, 2.138089935299395, 4.5, 2.449489742783178},
                        {Scaler::Standardize, 0.0, 5.0, 2.0, 4.5, 2.29128784747792},
                        {Scaler::Normalize, 1.0, 2.0, 7.0, 1.0, 7.0}};
  const DataFrame frame = samplingFrame();
  const WString x(L"x");
  const WString y(L"y");
  for (const Case& c : cases) {
    auto* estimator = CSharp_new_Vexaro_Scaler_Estimator__SWIG_0();
    EXPECT_EQ(CSharp_Vexaro_Scaler_Estimator_setTechnique(estimator, c.technique), estimator);
    CSharp_Vexaro_Scaler_Estimator_setCorrection(estimator, c.correction);
    auto* model = CSharp_Vexaro_Scaler_Estimator_fit(estimator, &frame);
    ASSERT_TRUE(model);
    EXPECT_NEAR(CSharp_Vexaro_Scaler_Model_getShift(model, &x), c.xShift, 1e-14);
    EXPECT_NEAR(CSharp_Vexaro_Scaler_Model_getScale(model, &x), c.xScale, 1e-14);
    EXPECT_NEAR(CSharp_Vexaro_Scaler_Model_getShift(model, &y), c.yShift, 1e-14);
    EXPECT_NEAR(CSharp_Vexaro_Scaler_Model_getScale(model, &y), c.yScale, 1e-14);
    const std::unique_ptr<DataFrame> scaled(CSharp_Vexaro_Scaler_Model_transform(model, &frame));
    const std::unique_ptr<DataFrame> back(
        CSharp_Vexaro_Scaler_Model_reverseTransform(model, scaled.get()));
    // Undoing the scaling must give the first values again, up to rounding.
    expectNumbersNear(frameColumn(*back, L"y"), {1, 3, 2, 8, 5, 6, 7, 4}, 1e-12);
    CSharp_delete_Vexaro_Scaler_Model(model);
    CSharp_delete_Vexaro_Scaler_Estimator(estimator);
  }
  // No technique or correction is set here, so the numbers below pin the defaults: standardizing
  // with correction 1. The first x becomes (2 - 5) / 2.138 = -1.403.
  auto* estimator = CSharp_new_Vexaro_Scaler_Estimator__SWIG_0();
  auto* model = CSharp_Vexaro_Scaler_Estimator_fit(estimator, &frame);
  const std::unique_ptr<DataFrame> scaled(CSharp_Vexaro_Scaler_Model_transform(model, &frame));
  expectNumbersNear(frameColumn(*scaled, L"x"),
                    {-1.403121520040228, -0.46770717334674267, -0.46770717334674267,
                     -0.46770717334674267, 0, 0, 0.9354143466934853, 1.8708286933869707},
                    1e-14);
  // This has to come before the unknown column is used, because asking for its scale adds a
  // report.
  EXPECT_TRUE(reports().exceptions.empty());
  const WString z(L"z");
  // A double cannot be null, so failure is 0.0 plus a report. For the same name isScaled answers 0
  // without one, hence a total of one.
  EXPECT_EQ(CSharp_Vexaro_Scaler_Model_getScale(model, &z), 0.0);
  EXPECT_EQ(CSharp_Vexaro_Scaler_Model_isScaled(model, &z), 0u);
  EXPECT_EQ(CSharp_Vexaro_Scaler_Model_isScaled(model, &x), 1u);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Scaler_Model(model);
  CSharp_delete_Vexaro_Scaler_Estimator(estimator);
}

TEST_F(SamplingScalingExports, ExcludedColumnsStayOutOfTheFit) {
  auto* estimator = CSharp_new_Vexaro_Scaler_Estimator__SWIG_0();
  const StringVector excluded{L"x"};
  EXPECT_EQ(CSharp_Vexaro_Scaler_Estimator_iSetExcludedColumns(estimator, &excluded), estimator);
  const DataFrame frame = samplingFrame();
  auto* model = CSharp_Vexaro_Scaler_Estimator_fit(estimator, &frame);
  ASSERT_TRUE(model);
  // This list is a new object for the caller to free, unlike the nearest-neighbours model's
  // getColNames, which lends its own.
  const std::unique_ptr<StringVector> names(CSharp_Vexaro_Scaler_Model_getColNames(model));
  EXPECT_EQ(*names, StringVector{L"y"});
  EXPECT_EQ(CSharp_Vexaro_Scaler_Estimator_fit(estimator, nullptr), nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  const DataFrame empty;
  // An empty frame is a real object, so it passes the null check and is refused by the fit itself,
  // as an exception.
  EXPECT_EQ(CSharp_Vexaro_Scaler_Estimator_fit(estimator, &empty), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Scaler_Model(model);
  CSharp_delete_Vexaro_Scaler_Estimator(estimator);
}
