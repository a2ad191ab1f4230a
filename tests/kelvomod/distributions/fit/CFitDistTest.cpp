/*
 * Loads small samples into a fitter and compares its summaries, fitted parameters, test statistics
 * and choices of family with outside or hand-worked figures. A load sorts and summarizes the data,
 * after which one family can be fitted or a whole candidate set compared. The fitter keeps state
 * between calls: the status of the last attempt, the shift that a search leaves on the data, the
 * candidate list and the metalog positions. Tests that compare independent fits therefore load a
 * new fitter for each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "kelvomod/distributions/families/CExpoDist.h"
#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/distributions/families/CWeibullDist.h"
#include "kelvomod/distributions/fit/CFitDist.h"

namespace kelvo {
namespace {

// 30 draws of gamma(2.5, 1.5), rounded to three decimals (numpy, seed 67).
const std::vector<double> kGammaSample = {2.141, 3.008, 7.561, 4.524, 1.368, 2.043, 6.79,  0.847,
                                          9.02,  5.244, 0.704, 5.661, 4.999, 4.923, 1.722, 2.685,
                                          3.78,  2.73,  4.935, 0.617, 1.378, 2.952, 4.244, 2.764,
                                          0.907, 2.25,  5.028, 2.283, 2.648, 5.963};

// Passes true as the fourth argument because a vector starts at index 0. The counts test passes
// false there, with arrays whose slot 0 is padding.
std::unique_ptr<CFitDist> loadedFitter(const std::vector<double>& values) {
  auto fitter = std::make_unique<CFitDist>();
  // EXPECT rather than ASSERT, since ASSERT returns void and would not compile in a function with
  // a result. After a failed load the caller still gets the fitter and goes on.
  EXPECT_TRUE(fitter->setData(static_cast<std::int32_t>(values.size()), values.data(), nullptr,
                              true, false));
  return fitter;
}

TEST(CFitDistSetDataTest, SummaryModeSpacingAndLowerBoundEstimate) {
  const struct {
    std::vector<double> values;
    // When no value repeats, the smallest one is expected, as 0.5 for {0.5, 0.7, 1.2}.
    double mode;
    // Concerns the differences between values, not the values: 1.5, 2.5 and 3.5 lie whole steps
    // apart and count as integral.
    bool integral;
    // The candidate t is (x(1) x(n) - x(2)^2) / (x(1) + x(n) - 2 x(2)) over the sorted values. For
    // {20, 12, 10.2, 13} it is (204 - 144) / (30.2 - 24) = 9.677, smaller in magnitude than g =
    // 10, so t is expected. With x(2) = 11 it is 83 / 8.2 = 10.12, and g is expected instead.
    double estimate;
  } cases[] = {
      {{1, 2, 2, 3}, 2, true, 1},
      {{0.5, 0.7, 1.2}, 0.5, false, 0.499},
      // x(2) = 11: t = 10.12..., not below g = 10 in magnitude.
      {{10.2, 11, 12, 20}, 10.2, false, 10},
      {{10.2, 11, 14, 20}, 10.2, false, 10},
      {{20, 12, 10.2, 13}, 10.2, false, 9.67741935483871},
      // Same fractional part as the smallest value.
      {{1.5, 3.5, 3.5, 2.5}, 3.5, true, 1.5},
      // g below a negative minimum: -3, and t = (-2.5*1 - (-2)^2) / (-2.5 + 1 + 4) = -2.6.
      {{-2.5, -2, 1.0, 0.3}, -2.5, false, -2.6},
  };
  for (const auto& c : cases) {
    auto fitter = loadedFitter(c.values);
    EXPECT_EQ(fitter->mode, c.mode);
    EXPECT_EQ(fitter->integralSpacing, c.integral);
    EXPECT_NEAR(fitter->lowerBoundEstimate, c.estimate, 1e-14) << c.values[0];
  }
  // Unsorted input shows that sorted() orders the values and counts from 1.
  auto fitter = loadedFitter({4, 1, 3, 2});
  EXPECT_EQ(fitter->n, 4);
  EXPECT_EQ(fitter->sorted(1), 1);
  EXPECT_EQ(fitter->sorted(4), 4);
  EXPECT_DOUBLE_EQ(fitter->mean, 2.5);
  EXPECT_DOUBLE_EQ(fitter->median, 2.5);
  // The divisor is n - 1: the squared deviations from 2.5 add up to 5, over 3. The dispersion
  // below is this variance over the mean.
  EXPECT_DOUBLE_EQ(fitter->variance, 5.0 / 3);
  EXPECT_DOUBLE_EQ(fitter->dispersion, 5.0 / 3 / 2.5);
}

// Each count repeats its value, so n is 2 + 3 + 3 = 8, not 3. Truncation turns the values into 5,
// 2 and 7, and the values 2 and 7 tie with three repeats each.
TEST(CFitDistSetDataTest, CountsRepeatValuesAndPickTheirMode) {
  CFitDist fitter;
  const double values[] = {0, 5.5, 2.5, 7.5};  // 1-based
  const double counts[] = {0, 2, 3, 3};
  ASSERT_TRUE(fitter.setData(3, values, counts, false, true));
  EXPECT_EQ(fitter.n, 8);
  EXPECT_EQ(fitter.mode, 2.0);  // truncated; the first of the largest counts
  EXPECT_EQ(fitter.sorted(1), 2.0);
  EXPECT_EQ(fitter.sorted(8), 7.0);
  // One unusable count, 0.5, fails the whole load instead of dropping its value.
  const double badCounts[] = {0, 2, 0.5, 3};
  EXPECT_FALSE(fitter.setData(3, values, badCounts, false, false));
  EXPECT_EQ(fitter.status, FitStatus::badData);
}

// Covers no data, a single value, a NaN, an infinity and data without spread.
TEST(CFitDistSetDataTest, RejectsDataThatCannotBeFitted) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> cases[] = {
      {}, {3.0}, {1.0, std::nan("")}, {1.0, inf, 2.0}, {4.0, 4.0, 4.0}};
  for (const auto& values : cases) {
    CFitDist fitter;
    EXPECT_FALSE(fitter.setData(static_cast<std::int32_t>(values.size()), values.data(), nullptr,
                                true, false));
    // Callers may go on after a failed load: both fitting calls then give null instead of working
    // on partial data.
    EXPECT_EQ(fitter.fitCandidate(dist_kind::normal, 0.9, 0, false), nullptr);
    EXPECT_EQ(fitter.fitBest(true, 0.9, 0, true, false), nullptr);
  }
}

TEST(CFitDistSetDataTest, MillionValuesInOnePass) {
  // Long runs of equal values: sorting, the mode and the summary stay
  // far from quadratic.
  std::vector<double> values(1000000);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i % 7);
  auto fitter = loadedFitter(values);
  // One million is 7 * 142857 + 1, so 0 occurs once more than the other values and the mode has no
  // tie. The 3s fill sorted places 428573 to 571429, which hold both middle values.
  EXPECT_EQ(fitter->mode, 0.0);
  EXPECT_EQ(fitter->median, 3.0);
  EXPECT_TRUE(fitter->integralSpacing);
}

TEST(CFitDistShiftTest, ShiftMovesDataAndModeAndComesBackExactly) {
  auto fitter = loadedFitter({10.2, 11, 12, 20});
  fitter->applyShift(9.7);
  EXPECT_DOUBLE_EQ(fitter->data[1], 10.2 - 9.7);
  EXPECT_DOUBLE_EQ(fitter->mode, 10.2 - 9.7);
  // A shift is measured from the loaded data and replaces the earlier one: 20 - 0.3 = 19.7, where
  // adding up both shifts would give 10.
  fitter->applyShift(0.3);
  EXPECT_DOUBLE_EQ(fitter->data[4], 19.7);
  fitter->removeShift();
  EXPECT_EQ(fitter->shift, 0.0);
  // Compared exactly, because adding the shift back to a rounded difference could miss 10.2 in the
  // last bit.
  EXPECT_EQ(fitter->data[1], 10.2);
  EXPECT_EQ(fitter->mode, 10.2);
}

TEST(CFitDistCandidateTest, UnshiftedFamiliesMatchMaximumLikelihood) {
  // Parameters: SciPy fit with floc = 0 (normal free); Weibull shape by
  // mpmath from the likelihood equation. D: kstest; A^2 from SciPy's cdf;
  // chi-square: chisquare over six bins at the fitted quantiles.
  const struct {
    DistKind kind;
    // Mean and deviation for the normal, their log-space counterparts for the log-normal, shape
    // and scale for the gamma and Weibull. The exponential has one parameter, so its p2 is 0.
    double p1, p2;
    double d, a2, chiSquare;
  } cases[] = {
      {dist_kind::normal, 3.5239666666666665, 2.1140374718112787, 0.16307718025655266,
       0.5593164983888315, 2.4},
      {dist_kind::logNormal, 1.045719707288214, 0.7029694171964478, 0.11558859453062043,
       0.5165221157897335, 4.4},
      {dist_kind::gamma, 2.4919105043024468, 1.4141626116115755, 0.11140846614517308,
       0.30096891257316116, 5.2},
      {dist_kind::expo, 3.5239666666666665, 0, 0.20662518119814782, 1.99708161781059, 8.0},
      {dist_kind::weibull, 1.7337522837731647, 3.9636836694999404, 0.10471238718397347,
       0.263861593552825, 4.4},
  };
  for (const auto& c : cases) {
    auto fitter = loadedFitter(kGammaSample);
    auto candidate = fitter->fitCandidate(c.kind, 0.9, 0, false);
    ASSERT_NE(candidate, nullptr) << c.kind;
    EXPECT_EQ(fitter->status, FitStatus::fitted) << c.kind;
    // A cast that does not match leaves these alone. If none matched, p1 would stay 0 and fail the
    // check, as each expected p1 is positive.
    double p1 = 0, p2 = 0;
    if (auto* d = dynamic_cast<CNormalDist*>(candidate.get())) p1 = d->mu, p2 = d->sigma;
    if (auto* d = dynamic_cast<CLogNormalDist*>(candidate.get())) p1 = d->mu, p2 = d->sigma;
    if (auto* d = dynamic_cast<CGammaDist*>(candidate.get())) p1 = d->alpha, p2 = d->beta;
    if (auto* d = dynamic_cast<CExpoDist*>(candidate.get())) p1 = d->beta;
    if (auto* d = dynamic_cast<CWeibullDist*>(candidate.get())) p1 = d->alpha, p2 = d->beta;
    EXPECT_NEAR(p1, c.p1, 1e-9 * c.p1) << c.kind;
    // For the exponential the tolerance is 0 as well, which 0 against 0 still meets.
    EXPECT_NEAR(p2, c.p2, 1e-9 * c.p2) << c.kind;
    const FitStatistics& fit = candidate->fit;
    EXPECT_NEAR(fit.kolmogorovSmirnov, c.d, 1e-9) << c.kind;
    EXPECT_NEAR(fit.andersonDarling, c.a2, 1e-8) << c.kind;
    EXPECT_NEAR(fit.chiSquare, c.chiSquare, 1e-12) << c.kind;
    // One critical value serves all five families: six bins give 5 degrees of freedom, with
    // nothing taken off for the estimated parameters.
    EXPECT_NEAR(fit.chiSquareCritical, 9.236356899781123, 1e-7) << c.kind;
    EXPECT_EQ(fit.fitConfidence, 0.9);
  }
}

// A null result does not say why a fit failed; the status of the latest call does. The three
// reasons here are a family without a fit, fractional data for a discrete family, and data outside
// the support.
TEST(CFitDistCandidateTest, StatusOfCandidatesThatCannotBeFitted) {
  auto fitter = loadedFitter({0.5, 1.7, 2.2, 3.9});
  EXPECT_EQ(fitter->fitCandidate(dist_kind::triang, 0.9, 0, false), nullptr);
  EXPECT_EQ(fitter->status, FitStatus::notFittable);
  EXPECT_EQ(fitter->fitCandidate(dist_kind::poisson, 0.9, 0, false), nullptr);
  EXPECT_EQ(fitter->status, FitStatus::notIntegral);
  auto negative = loadedFitter({-1.0, 0.5, 2.0, 3.0});
  EXPECT_EQ(negative->fitCandidate(dist_kind::gamma, 0.9, 0, false), nullptr);
  EXPECT_EQ(negative->status, FitStatus::badData);  // below the gamma's support
}

TEST(CFitDistCandidateTest, CriterionRejectsButStillReturns) {
  // An exponential is a poor fit to a narrow sample far from 0.
  auto fitter = loadedFitter({100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111});
  const FitCriterion criteria[] = {fit_criterion::chiSquare, fit_criterion::kolmogorovSmirnov,
                                   fit_criterion::andersonDarling};
  for (FitCriterion criterion : criteria) {
    auto candidate = fitter->fitCandidate(dist_kind::expo, 0.95, criterion, false);
    ASSERT_NE(candidate, nullptr);
    EXPECT_EQ(fitter->status, FitStatus::rejected) << criterion;
    EXPECT_EQ(candidate->fit.fitConfidence, 0.95);
  }
  // The likelihood criterion has no critical value to fail, so the family rejected above now
  // counts as fitted. The confidence is held to the range 0.9 to 0.99.
  auto candidate = fitter->fitCandidate(dist_kind::expo, 0.5, fit_criterion::likelihood, false);
  ASSERT_NE(candidate, nullptr);
  EXPECT_EQ(fitter->status, FitStatus::fitted);
  EXPECT_EQ(candidate->fit.fitConfidence, 0.9);  // clamped
  candidate = fitter->fitCandidate(dist_kind::expo, 1.5, fit_criterion::likelihood, false);
  EXPECT_EQ(candidate->fit.fitConfidence, 0.99);
  // NaN fails every ordered comparison and would pass through a plain clamp; it has to end at the
  // lower limit so that the critical values stay finite.
  candidate = fitter->fitCandidate(dist_kind::expo, std::nan(""), fit_criterion::likelihood, false);
  EXPECT_EQ(candidate->fit.fitConfidence, 0.9);
  EXPECT_TRUE(std::isfinite(candidate->fit.kolmogorovSmirnovCritical));
}

TEST(CFitDistCandidateTest, ShiftSearchImprovesAShiftedSample) {
  std::vector<double> shifted = kGammaSample;
  for (double& x : shifted) x += 50.0;
  auto fitter = loadedFitter(shifted);
  // The plain fit runs first, on unshifted data, because the search leaves its shift in the
  // fitter.
  auto plain = fitter->fitCandidate(dist_kind::gamma, 0.9, 1, false);
  auto searched = fitter->fitCandidate(dist_kind::gamma, 0.9, 1, true);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(searched, nullptr);
  EXPECT_GT(searched->shift, 40.0);
  // A shift above the estimated lower bound could push the smallest values out of the gamma's
  // support.
  EXPECT_LE(searched->shift, fitter->lowerBoundEstimate);
  EXPECT_EQ(searched->shift, fitter->shift);
  EXPECT_LT(searched->fit.kolmogorovSmirnov, plain->fit.kolmogorovSmirnov);
  fitter->removeShift();
  // data keeps the input order and counts from 1, so data[1] is the first value given, not the
  // smallest.
  EXPECT_EQ(fitter->data[1], shifted[0]);
}

TEST(CFitDistCandidateTest, DiscreteCandidateHasNoContinuousTests) {
  auto fitter = loadedFitter({0, 1, 1, 2, 2, 2, 3, 3, 4, 6});
  auto poisson = fitter->fitCandidate(dist_kind::poisson, 0.9, 0, false);
  ASSERT_NE(poisson, nullptr);
  // NaN marks a test that does not apply, so that it cannot be read as a perfect score of 0.
  EXPECT_TRUE(std::isnan(poisson->fit.kolmogorovSmirnov));
  EXPECT_TRUE(std::isnan(poisson->fit.andersonDarling));
  EXPECT_TRUE(std::isfinite(poisson->fit.chiSquare));
  EXPECT_TRUE(std::isfinite(poisson->fit.aic));
}

TEST(CFitDistCandidateSetsTest, QuickSetsFollowTheShapeOfTheData) {
  const struct {
    std::vector<double> values;
    bool continuous;
    // The order matters too, as the loop compares position by position.
    std::vector<DistKind> expected;
  } cases[] = {
      // Symmetric, coefficient of variation below 0.8.
      {{4, 5, 6, 5, 4, 6, 5}, true, {50, 36, 18, 52}},
      // Within one unit: the beta first.
      {{0.2, 0.4, 0.6, 0.5, 0.3}, true, {2, 50, 36, 18, 52}},
      // Strongly right-skewed, coefficient of variation above 1.2.
      {{0.1, 0.1, 0.2, 0.1, 0.3, 0.2, 9, 0.1, 0.2, 0.1}, true, {30}},
      // Between 0.8 and 1.2, skewed: the exponential alone.
      {{0.1, 0.5, 1, 2, 0.3, 0.2, 4, 0.8, 0.4, 1.1}, true, {17}},
      // Two adjacent integers, symmetric, under-dispersed.
      {{1, 2, 1, 2}, false, {1, 24, 6}},
      // Over-dispersed and right-skewed counts.
      {{0, 0, 0, 1, 0, 1, 2, 0, 9, 0}, false, {35, 20}},
  };
  // The spread measures follow from the samples: the first has mean 5 and deviation 0.816, a
  // coefficient of 0.16, while the exponential's sample has 1.18 / 1.04 = 1.14. Among the counts,
  // {1, 2, 1, 2} has variance over mean 0.33 / 1.5 = 0.22 and the last sample about 6.
  for (const auto& c : cases) {
    auto fitter = loadedFitter(c.values);
    const std::int32_t added =
        c.continuous ? fitter->quickContinuousCandidates() : fitter->quickDiscreteCandidates();
    ASSERT_EQ(added, static_cast<std::int32_t>(c.expected.size())) << c.values[0];
    for (std::int32_t i = 1; i <= added; ++i) EXPECT_EQ(fitter->candidates[i], c.expected[i - 1]);
  }
  auto fitter = loadedFitter({1, 2, 3});
  EXPECT_EQ(fitter->fullContinuousCandidates(), 22);
  EXPECT_EQ(fitter->fullDiscreteCandidates(), 0);  // the list is full
  // The set functions append to one shared list; setting the count to 0 empties it for the next
  // set.
  fitter->candidateCount = 0;
  EXPECT_EQ(fitter->fullDiscreteCandidates(), 7);
  EXPECT_EQ(fitter->candidates[7], dist_kind::poisson);
}

TEST(CFitDistCandidateSetsTest, FittableFamiliesAndTheirObjects) {
  const DistKind fittable[] = {1,  2,  4,  6,  7,  8,  15, 16, 17, 18, 20, 24, 25, 26, 27,
                               28, 29, 30, 32, 33, 35, 36, 37, 39, 42, 43, 47, 50, 52};
  for (DistKind kind : fittable) {
    EXPECT_TRUE(isFittableFamily(kind)) << kind;
    EXPECT_EQ(createFitCandidate(kind)->kind, kind);
  }
  const DistKind others[] = {0, 3, 5, 31, 38, 40, 41, 48, 55, 99};
  for (DistKind kind : others) {
    EXPECT_FALSE(isFittableFamily(kind)) << kind;
    // An unsupported code gives a uniform object, not null, so a caller has to ask
    // isFittableFamily to notice it.
    EXPECT_EQ(createFitCandidate(kind)->kind, dist_kind::uniform);
  }
}

// The comparison is strict, so on a tie the earlier candidate stays. A bare offered < kept would
// be false against a kept NaN, and a NaN that came first could then never be replaced.
TEST(CFitDistBestTest, NaNScoresRankBelowEveryNumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double offered, kept;
    bool beats;
  } cases[] = {{0.1, 0.2, true}, {0.2, 0.2, false}, {0.3, 0.2, false},
               {0.5, nan, true}, {nan, 0.2, false}, {nan, nan, false}};
  for (const auto& c : cases) EXPECT_EQ(fitScoreBeats(c.offered, c.kept), c.beats);
}

TEST(CFitDistBestTest, BestOfTheQuickAndFullSets) {
  auto fitter = loadedFitter(kGammaSample);
  // The fourth argument chooses the full set over the quick one, and the fifth leaves out the
  // metalogs.
  auto best = fitter->fitBest(true, 0.9, 0, false, false);
  ASSERT_NE(best, nullptr);
  // Quick set of this sample: uniform, normal, gamma, Weibull; the
  // Weibull's shift search gives the smallest D of them.
  double bestScore = best->fit.kolmogorovSmirnov;
  for (DistKind kind : {dist_kind::uniform, dist_kind::normal, dist_kind::gamma}) {
    // A new fitter each time, because a shift search leaves its shift behind.
    auto fitter2 = loadedFitter(kGammaSample);
    auto other = fitter2->fitCandidate(kind, 0.9, 0, true);
    if (other) {
      EXPECT_LE(bestScore, other->fit.kolmogorovSmirnov) << kind;
    }
  }
  // Unlike a single fitCandidate call, fitBest gives the data back unshifted.
  EXPECT_EQ(fitter->shift, 0.0);

  // The temporary fitter is destroyed at the end of this statement, so the result must not depend
  // on it.
  auto full = loadedFitter(kGammaSample)->fitBest(true, 0.9, 0, true, false);
  ASSERT_NE(full, nullptr);
  EXPECT_LE(full->fit.kolmogorovSmirnov, bestScore);
  // Metalogs of up to 16 terms can follow 30 values closely.
  EXPECT_EQ(full->kind, dist_kind::metalog);

  auto noMetalog = loadedFitter(kGammaSample)->fitBest(true, 0.9, 0, true, true);
  ASSERT_NE(noMetalog, nullptr);
  EXPECT_NE(noMetalog->kind, dist_kind::metalog);
}

// If rejection removed a candidate, nothing would be left here and the result would be null.
// Chi-square only sets the status; the ranking still goes by the smallest D, as the loop checks.
TEST(CFitDistBestTest, RejectedCandidatesStillCompete) {
  // Two far clusters: no family of the quick set passes the chi-square test.
  std::vector<double> values;
  for (int i = 0; i < 50; ++i) {
    values.push_back(i / 50.0);
    values.push_back(100 + i / 50.0);
  }
  auto fitter = loadedFitter(values);
  auto best = fitter->fitBest(true, 0.9, fit_criterion::chiSquare, false, true);
  ASSERT_NE(best, nullptr);
  EXPECT_GT(best->fit.chiSquare, best->fit.chiSquareCritical);
  // Reads the candidate list that fitBest left in the fitter, so it covers exactly the families
  // that competed.
  for (std::int32_t i = 1; i <= fitter->candidateCount; ++i) {
    auto other = loadedFitter(values)->fitCandidate(fitter->candidates[i], 0.9, 0, true);
    if (other) {
      EXPECT_LE(best->fit.kolmogorovSmirnov, other->fit.kolmogorovSmirnov);
    }
  }
}

// With fractional data even the full discrete set gives no distribution.
TEST(CFitDistBestTest, DiscreteSetsNeedIntegralData) {
  auto fitter = loadedFitter({0.5, 1.7, 2.2, 3.9});
  EXPECT_EQ(fitter->fitBest(false, 0.9, 0, true, true), nullptr);
  auto counts = loadedFitter({0, 1, 1, 2, 2, 2, 3, 3, 4, 6});
  auto best = counts->fitBest(false, 0.9, 0, false, true);
  ASSERT_NE(best, nullptr);
  EXPECT_FALSE(best->isContinuous);
}

TEST(CFitDistMetalogTest, MetalogCandidatesByTermCount) {
  auto fitter = loadedFitter(kGammaSample);
  EXPECT_EQ(fitter->fitMetalogCandidate(3, 0.9, 0, false), nullptr);  // no positions yet
  EXPECT_EQ(fitter->status, FitStatus::badData);
  // One slot more than the 30 values, since indexes start at 1.
  fitter->positions.assign(31, 0.0);
  // order[i] is the index in data of the i-th smallest value, so each position lands beside its
  // own value. They run from 0.5 / 30 = 0.017 to 29.5 / 30 = 0.983, strictly between 0 and 1.
  for (std::int32_t i = 1; i <= 30; ++i) fitter->positions[fitter->order[i]] = (i - 0.5) / 30;
  for (std::int32_t terms : {1, 17}) {
    EXPECT_EQ(fitter->fitMetalogCandidate(terms, 0.9, 0, false), nullptr);
    EXPECT_EQ(fitter->status, FitStatus::badData);
  }
  auto three = fitter->fitMetalogCandidate(3, 0.9, 0, false);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->terms.count, 3);
  EXPECT_TRUE(std::isfinite(three->fit.kolmogorovSmirnov));
  EXPECT_TRUE(std::isfinite(three->fit.andersonDarling));
  EXPECT_TRUE(std::isfinite(three->fit.aicc));
  // Five parameters (three terms and two bounds) against 30 values.
  EXPECT_DOUBLE_EQ(three->fit.aicc - three->fit.aic, 2.0 * 5 * 6 / (30 - 5 - 1));
  // The positions set above still hold, as subtracting a constant does not change the ranks.
  auto shifted = fitter->fitMetalogCandidate(4, 0.9, 1, true);
  ASSERT_NE(shifted, nullptr);
  EXPECT_LE(shifted->shift, fitter->lowerBoundEstimate);
}

}  // namespace
}  // namespace kelvo
