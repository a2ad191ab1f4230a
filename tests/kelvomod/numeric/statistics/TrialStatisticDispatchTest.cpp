/*
 * Follows trial statistics from the numeric code switch up to the values a formula receives. The
 * first tests call the switch and its mask helper on plain arrays; the next ones go through
 * CVarVec, which drops failed trials, evaluates the statistic and turns a non-finite result into
 * #NUM!. Gradient and Hessian trials repeat this for each component. The last group reads means
 * and variances already stored per dimension element and checks how such a record is released.
 * Trial vectors and completion flags are one-based, so their entry 0 is unused, whereas the
 * dimension positions are zero-based.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"
#include "kelvomod/runtime/CVarVec.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/uncertainty/statistics/DimensionedStatistic.h"
#include "tests/support/FunctionResults.h"
#include "tests/support/RuntimeValues.h"

namespace kelvo {
namespace {

// Parameters left out are passed as NaN, which some statistics read as a request for their
// default. The closing true tells the switch that the vector's data starts at index 0.
double dispatch(TrialStatistic code, const std::vector<double>& v, double x = kNaN, double y = kNaN,
                double z = kNaN) {
  return trialStatistic(nullptr, code, static_cast<std::int32_t>(v.size()), v.data(), x, y, z,
                        true);
}

TEST(TrialStatisticDispatch, CodesReachTheirStatistics) {
  const std::vector<double> v = {1.0, 2.0, 3.0, 6.0};
  EXPECT_EQ(dispatch(trialstat::mean, v), 3.0);
  EXPECT_EQ(dispatch(trialstat::range, v), 5.0);
  // The percentile interpolates: position 1 + 3 * 0.5 = 2.5 lies midway between 2 and 3.
  EXPECT_EQ(dispatch(trialstat::percentile, {1.0, 2.0, 3.0, 4.0}, 0.5), 2.5);
  EXPECT_EQ(dispatch(trialstat::percentileDescending, v, 0.2),
            dispatch(trialstat::percentile, v, 0.8));
  EXPECT_DOUBLE_EQ(dispatch(trialstat::valueAtRisk, v, kNaN),
                   dispatch(trialstat::valueAtRisk, v, 0.95));
  // The flag arrives as a double: 1 selects the side below the mean, (4 + 1) / 4, and 0 the side
  // above, 9 / 4.
  EXPECT_EQ(dispatch(trialstat::semiVariance, v, 1.0), 1.25);
  EXPECT_EQ(dispatch(trialstat::semiVariance, v, 0.0), 2.25);
  EXPECT_EQ(dispatch(trialstat::semiVariance, v, kNaN), 1.25);  // NaN reads as set
  EXPECT_EQ(dispatch(trialstat::semiDeviation, v, 0.0), 1.5);
  // The second parameter selects the bound: 0 gives the upper one, above the mean of 3, and 1 the
  // lower one.
  EXPECT_GT(dispatch(trialstat::meanCIBound, v, 0.9, 0.0), 3.0);
  EXPECT_LT(dispatch(trialstat::meanCIBound, v, 0.9, 1.0), 3.0);
  // The limits 4 and 16 are 12 apart and the sample deviation is sqrt(2.5), so the result is 12 /
  // (6 * 1.5811) = 1.2649.
  EXPECT_DOUBLE_EQ(dispatch(trialstat::sigmaCP, {8.0, 9.0, 10.0, 11.0, 12.0}, 4.0, 16.0),
                   1.2649110640673518);
  // The upper-tail mean over the values at or above trialPercentile(1 - c):
  // 4.2 for c = 0.2, 1.6 for c = 0.8.
  EXPECT_EQ(dispatch(trialstat::upperCondValueAtRisk, v, 0.2), 6.0);
  // With the cut at 1.6 the values 2, 3 and 6 remain, giving 11 / 3; with the cut at 4.2 only 6
  // does.
  EXPECT_DOUBLE_EQ(dispatch(trialstat::upperCondValueAtRisk, v, 0.8), 11.0 / 3.0);
  // A NaN level is not replaced by 0.95 here, unlike in valueAtRisk.
  EXPECT_TRUE(std::isnan(dispatch(trialstat::upperCondValueAtRisk, v, kNaN)));
  EXPECT_EQ(dispatch(trialstat::condValueAtRisk, {-10.0, 0.0, 10.0}, 0.95), -10.0);
}

// The truth value of convergence comes back as 1.0 or 0.0. Eleven equal trials are still too few;
// the twelfth makes the answer positive.
TEST(TrialStatisticDispatch, ConvergenceAndCodesWithoutAStatistic) {
  EXPECT_EQ(dispatch(trialstat::converged, std::vector<double>(11, 1.0), 1e9, 1.0), 0.0);
  EXPECT_EQ(dispatch(trialstat::converged, std::vector<double>(12, 1.0), 1e-9, 1.0), 1.0);
  EXPECT_EQ(dispatch(trialstat::converged, std::vector<double>(12, 1.0), 1e-9, kNaN), 1.0);
  const std::vector<double> v = {1.0, 2.0, 3.0};
  // Codes inside the numbered range can lack a statistic just as those outside it do, and both end
  // in NaN rather than in a neighbouring statistic.
  for (TrialStatistic code : {0, 17, 18, 22, 25, 29, 31, 37, 38, 59, 61, -2, 70, 1000})
    EXPECT_TRUE(std::isnan(dispatch(code, v, 0.5, 0.5, 0.5))) << code;
  EXPECT_TRUE(std::isnan(trialStatistic(nullptr, trialstat::mean, 3, nullptr, 0, 0, 0, true)));
}

// The kept values are packed from index 0 in their original order, and their count is returned
// through the last argument. Any nonzero flag keeps a value, as the 7 shows.
TEST(TrialStatisticDispatch, CompactByMaskKeepsFlaggedValues) {
  const double v[] = {1.0, 2.0, 3.0, 4.0};
  const std::uint8_t flags[] = {1, 0, 7, 0};
  std::int32_t kept = -1;
  auto out = compactByMask(nullptr, 4, v, flags, kept);
  ASSERT_EQ(kept, 2);
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 3.0);
  const std::uint8_t none[] = {0, 0, 0, 0};
  // When nothing is kept the result is a null pointer with a count of 0, so a caller must look at
  // the count before reading. Null data also gives null.
  EXPECT_EQ(compactByMask(nullptr, 4, v, none, kept), nullptr);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(compactByMask(nullptr, 4, nullptr, flags, kept), nullptr);
}

// A CVarVec of number trials bound to the fixture's context.
struct TrialVector : test::RuntimeValues {
  // The trials go into items[1] to items[n]; items[0] is left alone because the vector counts from
  // 1.
  explicit TrialVector(const std::vector<double>& trials) {
    vec.resize(static_cast<std::int32_t>(trials.size()), &context);
    for (std::size_t i = 0; i < trials.size(); ++i) vec.items[i + 1].setNumber(trials[i]);
  }
  std::int32_t failedTrialDiagnostics() const {
    // Without a diagnostics record the count reads as 0, so a test can ask before anything has
    // been reported.
    return context.diagnostics ? context.diagnostics->typeCounts[7] : 0;  // type 9
  }
  CVarVec vec;
};

TEST(TrialValueStatistics, FailedTrialsAreLeftOutWithADiagnostic) {
  TrialVector t({1.0, 100.0, 3.0});
  t.context.simulation = std::make_unique<SimulationRecord>();
  t.context.simulation->trialCount = 3;
  // Entry 0 is unused, so these flags mark trial 2 as failed. The mean is then (1 + 3) / 2 = 2,
  // and the value 100 would show at once if it were included.
  t.context.simulation->trialCompleted = {0, 1, 0, 1};
  Value& result = t.make();
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  ASSERT_EQ(result.kind, kind::number);
  EXPECT_EQ(result.number, 2.0);
  EXPECT_EQ(t.failedTrialDiagnostics(), 1);
  // A record of another trial count is not applied.
  t.context.simulation->trialCount = 4;
  // With trialCount 4 against three trials the flags are ignored and all three values count: 104 /
  // 3.
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  EXPECT_DOUBLE_EQ(result.number, 104.0 / 3.0);
  // No trial completed: the statistic over no values, #NUM!.
  t.context.simulation->trialCount = 3;
  t.context.simulation->trialCompleted = {0, 0, 0, 0};
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  EXPECT_TRUE(test::holdsError(&result, errorvalue::num));
}

TEST(TrialValueStatistics, NonFiniteStatisticsAndBadTrialsGiveNum) {
  TrialVector t({1.0, 2.0});
  Value& result = t.make();
  // Level 1.5 is outside 0..1, so the statistic is NaN and the result becomes an error Value. The
  // next call reuses that same Value and must replace the error with a number.
  t.vec.evaluateStatistic(result, trialstat::percentile, 1.5, kNaN, kNaN);
  EXPECT_TRUE(test::holdsError(&result, errorvalue::num));
  t.vec.evaluateStatistic(result, trialstat::variance, kNaN, kNaN, kNaN);
  EXPECT_EQ(result.number, 0.5);
  // One trial that is not a number spoils the whole statistic; it is not skipped like a failed
  // trial.
  t.vec.items[2].setString(L"x");
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  EXPECT_TRUE(test::holdsError(&result, errorvalue::num));
  TrialVector empty({});
  Value& emptyResult = empty.make();
  empty.vec.evaluateStatistic(emptyResult, trialstat::mean, kNaN, kNaN, kNaN);
  EXPECT_TRUE(test::holdsError(&emptyResult, errorvalue::num));
}

// Packed number trials give what the same trials as item Values give,
// failed trials left out alike, and their percentiles too.
TEST(TrialValueStatistics, PackedTrialsGiveWhatItemTrialsGive) {
  const std::vector<double> trials = {3, 1, 4, 1, 5, 9, 2, 6};
  TrialVector items(trials);
  TrialVector packed({});
  // Packed storage keeps the numbers without item Values, so items stays null while count still
  // tells the length. Code that walks items directly would find nothing here.
  ASSERT_TRUE(packed.vec.assignNumbers(8, trials.data(), &packed.context));
  EXPECT_EQ(packed.vec.items, nullptr);
  EXPECT_EQ(packed.vec.count, 8);
  for (TrialVector* t : {&items, &packed}) {
    t->context.simulation = std::make_unique<SimulationRecord>();
    t->context.simulation->trialCount = 8;
    // Nine flags serve eight trials because entry 0 is unused. Dropping trial 8 removes the value
    // 6 and leaves a sum of 25 over 7 values.
    t->context.simulation->trialCompleted = {0, 1, 1, 1, 1, 1, 1, 1, 0};  // trial 8 failed
  }
  struct Case {
    TrialStatistic code;
    double x;
    double expected;  // over 3 1 4 1 5 9 2
  };
  // The sum of squares is 137, so the variance is (137 - 625 / 7) / 6 = 334 / 42. Sorted, the
  // values are 1 1 2 3 4 5 9 with median 3.
  const Case cases[] = {{trialstat::mean, kNaN, 25.0 / 7},       {trialstat::maximum, kNaN, 9},
                        {trialstat::minimum, kNaN, 1},           {trialstat::range, kNaN, 8},
                        {trialstat::variance, kNaN, 334.0 / 42}, {trialstat::percentile, 0.5, 3}};
  for (const Case& c : cases) {
    Value& fromItems = items.make();
    Value& fromPacked = packed.make();
    items.vec.evaluateStatistic(fromItems, c.code, c.x, kNaN, kNaN);
    packed.vec.evaluateStatistic(fromPacked, c.code, c.x, kNaN, kNaN);
    ASSERT_EQ(fromPacked.kind, kind::number) << c.code;
    // Both storage forms must agree exactly, bit for bit in effect, while the hand-computed value
    // is only compared within a tolerance.
    EXPECT_EQ(fromPacked.number, fromItems.number) << c.code;
    EXPECT_NEAR(fromPacked.number, c.expected, 1e-12) << c.code;
  }
  EXPECT_EQ(packed.failedTrialDiagnostics(), items.failedTrialDiagnostics());
  const double levels[] = {0.1, 0.5, 0.9};
  double fromItems[3], fromPacked[3];
  // Levels and results are plain zero-based arrays of the given length, filled in one call for all
  // levels.
  ASSERT_TRUE(items.vec.percentilesOverTrials(3, levels, fromItems));
  ASSERT_TRUE(packed.vec.percentilesOverTrials(3, levels, fromPacked));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fromPacked[i], fromItems[i]) << i;
}

// The statistic runs separately over the values and over each partial: (1 + 3) / 2 = 2, (2 + 4) /
// 2 = 3 and (0 + 1) / 2 = 0.5. Partials are stored from index 1.
TEST(TrialValueStatistics, GradientTrialsGiveTheStatisticOfEachComponent) {
  TrialVector t({0.0, 0.0});
  const double trials[2][3] = {{1, 2, 0}, {3, 4, 1}};  // value, partials 1 and 2
  for (std::int32_t i = 1; i <= 2; ++i) {
    // The kind has to be set first, since this creates the payload that the cast below relies on.
    ASSERT_TRUE(t.vec.items[i].setKindSized(kind::gradient, 2));
    auto& g = static_cast<GradientValue&>(*t.vec.items[i].payload);
    g.value = trials[i - 1][0];
    g.grad[1] = trials[i - 1][1];
    g.grad[2] = trials[i - 1][2];
  }
  Value& result = t.make();
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  ASSERT_EQ(result.kind, kind::gradient);
  const auto& mean = static_cast<const GradientValue&>(*result.payload);
  EXPECT_EQ(mean.value, 2);
  EXPECT_EQ(mean.partial(1), 3);
  EXPECT_EQ(mean.partial(2), 0.5);
  // A trial over another count of variables gives #NUM!.
  ASSERT_TRUE(t.vec.items[2].setKindSized(kind::gradient, 3));
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  EXPECT_TRUE(test::holdsError(&result, errorvalue::num));
}

TEST(TrialValueStatistics, HessianTrialsGiveTheStatisticOfEachSecondPartialToo) {
  TrialVector t({0.0, 0.0});
  for (std::int32_t i = 1; i <= 2; ++i) {
    ASSERT_TRUE(t.vec.items[i].setKindSized(kind::hessian, 2));
    auto& h = static_cast<HessianValue&>(*t.vec.items[i].payload);
    // The constant is set before the partials. Those not assigned afterwards, grad[1] and
    // hess[1][1], are expected to be zero in the mean.
    h.setConstant(i);
    h.grad[2] = 2 * i;
    // Both mirrored entries are written because second(1, 2) and second(2, 1) are checked
    // separately; each averages (4 + 8) / 2 = 6.
    h.hess[1][2] = h.hess[2][1] = 4 * i;
    h.hess[2][2] = -i;
  }
  Value& result = t.make();
  t.vec.evaluateStatistic(result, trialstat::mean, kNaN, kNaN, kNaN);
  ASSERT_EQ(result.kind, kind::hessian);
  const auto& mean = static_cast<const HessianValue&>(*result.payload);
  EXPECT_EQ(mean.value, 1.5);
  EXPECT_EQ(mean.partial(1), 0);
  EXPECT_EQ(mean.partial(2), 3);
  EXPECT_EQ(mean.second(1, 1), 0);
  EXPECT_EQ(mean.second(1, 2), 6);
  EXPECT_EQ(mean.second(2, 1), 6);
  EXPECT_EQ(mean.second(2, 2), -1.5);
}

// A record over two dimensions of 2 and 3 elements whose variances are
// 0, 1, 4, 9, 16, 25 and means 10 .. 15.
struct DimensionedOutput : test::RuntimeValues {
  DimensionedOutput()
      : rows(1, dimensionkind::parametric, 2), columns(2, dimensionkind::structural, 3) {
    // The record holds pointers to the fixture's own dimensions. The first one listed varies
    // fastest, so the flat position is row + 2 * column.
    record.outputDimensions.dimensions = {&rows, &columns};
    record.span = 6;
    record.means = std::make_unique<Value[]>(6);
    record.variances = std::make_unique<Value[]>(6);
    for (int i = 0; i < 6; ++i) {
      // The array elements are default-constructed without a context, so each is bound to one
      // before it receives its number.
      record.means[i].setContext(&context);
      record.variances[i].setContext(&context);
      record.means[i].setNumber(10.0 + i);
      record.variances[i].setNumber(static_cast<double>(i * i));
    }
  }
  Dimension rows;
  Dimension columns;
  // Declared after the dimensions it points to, the record is destroyed before them.
  IndexRange record;
};

TEST(DimensionedStatistic, ElementAtTheCurrentPositions) {
  DimensionedOutput out;
  ASSERT_TRUE(out.rows.setCurrentIndex(1, -1));
  ASSERT_TRUE(out.columns.setCurrentIndex(1, -1));  // flat 1 + 2 * 1 = 3
  // The deviation is not stored: it is the square root of the variance 9 at flat position 3. The
  // result lands in the context's scratch Value.
  EXPECT_TRUE(evaluateDimensionedStatistic(&out.context, &out.record, trialstat::stdev, 0, 0, 0));
  EXPECT_EQ(out.scratch.number, 3.0);
  EXPECT_TRUE(
      evaluateDimensionedStatistic(&out.context, &out.record, trialstat::variance, 0, 0, 0));
  EXPECT_EQ(out.scratch.number, 9.0);
  EXPECT_TRUE(evaluateDimensionedStatistic(&out.context, &out.record, trialstat::mean, 0, 0, 0));
  EXPECT_EQ(out.scratch.number, 13.0);
  // A percentile cannot be had from stored means and variances, so the call returns false.
  EXPECT_FALSE(
      evaluateDimensionedStatistic(&out.context, &out.record, trialstat::percentile, 0.5, 0, 0));
  ASSERT_TRUE(out.rows.setCurrentIndex(0, -1));  // flat 2: variance 4
  EXPECT_TRUE(evaluateDimensionedStatistic(&out.context, &out.record, trialstat::stdev, 0, 0, 0));
  EXPECT_EQ(out.scratch.number, 2.0);
  // A position past the elements reads as NaN, never past the arrays.
  out.record.span = 2;
  // Flat position 2 is now outside a span of 2. The call still returns true, because NaN is its
  // answer and not a refusal.
  EXPECT_TRUE(evaluateDimensionedStatistic(&out.context, &out.record, trialstat::mean, 0, 0, 0));
  EXPECT_TRUE(std::isnan(out.scratch.number));
}

TEST(DimensionedStatistic, SquareRootFollowsSqrtForNonNumbers) {
  DimensionedOutput out;
  out.record.variances[0].setNumber(-4.0);
  // The square root of -4 yields an error Value, yet the call reports success: the statistic was
  // handled and its result is that error.
  EXPECT_TRUE(evaluateDimensionedStatistic(&out.context, &out.record, trialstat::stdev, 0, 0, 0));
  EXPECT_EQ(out.scratch.kind, kind::error);
}

TEST(DimensionedStatistic, SubListDataSitsAtTheCursorPosition) {
  DimensionedOutput out;
  DimensionList columnsOnly;
  columnsOnly.dimensions = {&out.columns};
  ASSERT_TRUE(out.rows.setCurrentIndex(1, -1));
  std::int32_t count = 0;
  // Only the columns are walked; the rows are absent from the list and stay at their current index
  // 1. The variances found there are the squares of 1, 3 and 5.
  auto data = dimensionedStatisticData(out.record, trialstat::variance, columnsOnly, -1, count);
  ASSERT_EQ(count, 3);
  // Row 1 of each column: flat positions 1, 3, 5.
  EXPECT_EQ(data[0], 1.0);
  EXPECT_EQ(data[1], 9.0);
  EXPECT_EQ(data[2], 25.0);
}

TEST(DimensionedStatistic, DimensionedModeGivesAnArrayOverTheActiveDimensions) {
  DimensionedOutput out;
  out.context.evalMode = 6;
  // The structural columns become the axis of the result, while the parametric rows stay fixed at
  // their current index.
  out.context.structuralDimensionsActive = true;
  ASSERT_TRUE(out.rows.setCurrentIndex(1, -1));
  ASSERT_TRUE(evaluateDimensionedStatistic(&out.context, &out.record, trialstat::mean, 0, 0, 0));
  ASSERT_EQ(out.scratch.kind, kind::dimArray);
  const auto& array = static_cast<const DimArrayValue&>(*out.scratch.payload);
  ASSERT_EQ(array.count, 3);
  ASSERT_EQ(array.dimensionCount(), 1);
  // The result refers to the same Dimension object as the record, so that object has to outlive
  // the array.
  EXPECT_EQ(array.dimensions.dimensions[0], &out.columns);
  // Row 1 of each column: flat positions 1, 3, 5.
  EXPECT_EQ(std::vector<double>(array.data.get(), array.data.get() + 3),
            (std::vector<double>{11, 13, 15}));
  EXPECT_EQ(out.context.errorCode, kNoError);
}

TEST(IndexRangeRelease, ValuesAndBlocksAreReleasedAsAsked) {
  DimensionedOutput out;
  out.record.means[2].setString(L"owned text");
  out.record.keptBuffer = std::make_unique<double[]>(4);
  out.record.blockRows = 2;
  out.record.blocks.resize(12);
  out.record.blocks[3] = std::make_unique<double[]>(8);
  // Releasing the blocks also resets blockRows but leaves the kept buffer and the span in place,
  // as the values are still there.
  out.record.releaseBlocks(true);
  EXPECT_TRUE(out.record.blocks.empty());
  EXPECT_NE(out.record.keptBuffer, nullptr);
  EXPECT_EQ(out.record.span, 6);
  EXPECT_EQ(out.record.blockRows, 0);
  // With true the means and variances go while the kept buffer and span survive; the later call
  // with false drops these as well.
  out.record.releaseValues(true);
  EXPECT_EQ(out.record.means, nullptr);
  EXPECT_EQ(out.record.variances, nullptr);
  EXPECT_NE(out.record.keptBuffer, nullptr);
  EXPECT_EQ(out.record.span, 6);
  out.record.releaseValues(false);
  EXPECT_EQ(out.record.keptBuffer, nullptr);
  EXPECT_EQ(out.record.span, 0);
}

}  // namespace
}  // namespace kelvo
