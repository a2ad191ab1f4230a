// The goodness-of-fit tests of a candidate over the fitter's data: chi-square,
// Kolmogorov-Smirnov, Anderson-Darling and the likelihood-based criteria.
// A test that cannot be computed writes NaN into its fields, so that no
// figure of an earlier evaluation (another shift) survives.

#include <cmath>
#include <limits>

#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/fit/CFitDist.h"
#include "kelvomod/distributions/fit/KolmogorovProbability.h"
#include "kelvomod/distributions/fit/ModifiedStatistics.h"

namespace kelvo {
namespace {

constexpr double kFitNaN = std::numeric_limits<double>::quiet_NaN();
// The full 20 bins are used from n = 100 on, where each expects 100 / 20 = 5 values, the least
// count allowed below.
constexpr std::int32_t kChiSquareBins = 20;
constexpr double kLeastExpectedCount = 5.0;
// Stand in for a cdf of exactly 0 or 1 in the Anderson-Darling sum, where the logarithm would be
// infinite.
constexpr double kAdSmallestProbability = 2.2204460492503e-16;
constexpr double kAdLargestProbability = 0.9999999999999998;

void clearChiSquare(FitStatistics& fit) {
  fit.chiSquare = fit.chiSquareTested = fit.chiSquareCritical = kFitNaN;
}

void clearKs(FitStatistics& fit) {
  fit.kolmogorovSmirnov = fit.kolmogorovSmirnovAdjusted = kFitNaN;
  fit.kolmogorovSmirnovCritical = fit.kolmogorovSmirnovPValue = kFitNaN;
}

void clearAd(FitStatistics& fit) {
  fit.andersonDarling = fit.andersonDarlingAdjusted = fit.andersonDarlingCritical = kFitNaN;
}

// The chi-square quantile at the confidence for df degrees of freedom.
double chiSquareCriticalValue(std::int32_t df, double confidence) {
  // A chi-square with df degrees of freedom is a gamma with shape df / 2 and scale 2, so df = 4
  // asks for shape 2. The NaN for df below 1 is what makes chiSquareTest report failure.
  if (df < 1) return kFitNaN;
  return CGammaDist(df / 2.0, 2.0).inverseCdf(confidence);
}

}  // namespace

// Fills cdfs[1..n] in ascending order of the data; element 0 is padding that keeps the indices
// equal to those of sorted(). On false the vector is only partly filled and must not be used.
bool CFitDist::sortedCdfs(const CDist& candidate, std::vector<double>& cdfs) const {
  cdfs.assign(n + 1, 0.0);
  for (std::int32_t i = 1; i <= n; ++i) {
    cdfs[i] = candidate.cdf(sorted(i));
    if (!std::isfinite(cdfs[i])) return false;
  }
  return true;
}

void CFitDist::ksFromCdfs(CDist& candidate, const std::vector<double>& cdfs, double confidence) {
  double d = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    // The empirical distribution jumps from (i - 1) / n to i / n at each value, so the gap is
    // measured on both sides of the jump. With n = 4, i = 2 and a cdf of 0.6 the gaps are 0.1 and
    // 0.35, and D becomes at least 0.35.
    d = std::fmax(d, std::fabs(static_cast<double>(i) / n - cdfs[i]));
    d = std::fmax(d, std::fabs(cdfs[i] - static_cast<double>(i - 1) / n));
  }
  FitStatistics& fit = candidate.fit;
  fit.kolmogorovSmirnov = d;
  fit.kolmogorovSmirnovAdjusted = ksModifiedStatistic(candidate.kind, d, n);
  fit.kolmogorovSmirnovCritical = ksCriticalValue(candidate.kind, n, confidence);
  // Reads the adjusted statistic, so it has to follow the line that sets it.
  fit.kolmogorovSmirnovPValue = ksProbability(fit.kolmogorovSmirnovAdjusted);
}

// Pairs the i-th smallest value with the i-th largest, weighted by 2i - 1, which lets one pass
// cover both tails. For n = 1 and a cdf of 0.5 the sum is -1.386 and A^2 is 1.386 - 1 = 0.386.
void CFitDist::adFromCdfs(CDist& candidate, const std::vector<double>& cdfs, double confidence) {
  double s = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double f1 = cdfs[i] <= 0.0 ? kAdSmallestProbability : cdfs[i];
    const double f2 = cdfs[n + 1 - i] >= 1.0 ? kAdLargestProbability : cdfs[n + 1 - i];
    s += (2.0 * i - 1.0) * (std::log(f1) + std::log1p(-f2));
  }
  FitStatistics& fit = candidate.fit;
  fit.andersonDarling = -s / n - n;
  fit.andersonDarlingAdjusted = adModifiedStatistic(candidate.kind, fit.andersonDarling, n);
  fit.andersonDarlingCritical = adCriticalValue(candidate.kind, confidence);
}

bool CFitDist::ksTest(CDist& candidate, double confidence) {
  std::vector<double> cdfs;
  if (!sortedCdfs(candidate, cdfs)) {
    clearKs(candidate.fit);
    return false;
  }
  ksFromCdfs(candidate, cdfs, confidence);
  return true;
}

bool CFitDist::adTest(CDist& candidate, double confidence) {
  std::vector<double> cdfs;
  if (!sortedCdfs(candidate, cdfs)) {
    clearAd(candidate.fit);
    return false;
  }
  adFromCdfs(candidate, cdfs, confidence);
  return true;
}

bool CFitDist::chiSquareTest(CDist& candidate, double confidence) {
  FitStatistics& fit = candidate.fit;
  // Cleared first, so each early return below leaves NaN in the three fields.
  clearChiSquare(fit);
  double statistic = 0.0;
  std::int32_t bins = 0;
  if (candidate.isContinuous) {
    bins = kChiSquareBins;
    double expected = static_cast<double>(n) / bins;
    if (expected < kLeastExpectedCount) {
      // Fewer bins keep the expected count at 5 or more: n = 47 gives 9 bins of about 5.22 values
      // each.
      bins = n / 5;
      if (bins < 2) return false;  // no degree of freedom left
      expected = static_cast<double>(n) / bins;
    }
    std::int32_t next = 1;
    for (std::int32_t j = 1; j <= bins; ++j) {
      std::int32_t observed = 0;
      // Bins have equal probability under the candidate, with quantiles as edges. A value equal to
      // an edge falls into the bin above it. The last bin takes the remainder, which avoids the
      // quantile at 1, infinite for many families, and makes the counts add up to n.
      if (j < bins) {
        const double edge = candidate.inverseCdf(static_cast<double>(j) / bins);
        if (!std::isfinite(edge)) return false;
        while (next <= n && sorted(next) < edge) ++next, ++observed;
      } else {
        observed = n - next + 1;
      }
      const double gap = observed - expected;
      statistic += gap * gap / expected;
    }
  } else {
    std::int32_t i = 1;
    // Discrete data has one bin for each distinct value; sorting has put equal values side by
    // side, so a run is a bin.
    while (i <= n) {
      const double value = sorted(i);
      std::int32_t observed = 0;
      while (i <= n && sorted(i) == value) ++i, ++observed;
      const double expected = n * candidate.pdf(value);
      const double gap = observed - expected;
      statistic += gap * gap / expected;
      ++bins;
    }
  }
  // A sample with a single distinct value has one bin and no degree of freedom; the critical value
  // is then NaN and the test fails.
  const double critical = chiSquareCriticalValue(bins - 1, confidence);
  if (!std::isfinite(critical)) return false;
  fit.chiSquare = fit.chiSquareTested = statistic;
  fit.chiSquareCritical = critical;
  return true;
}

bool CFitDist::likelihoodCriteria(CDist& candidate, double) {
  const double k = candidate.fittedParamCount();
  double logLikelihood = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const double f = candidate.pdf(data[i]);
    if (f > 0.0) logLikelihood += std::log(f);
  }
  // The small-sample corrections need n > k + 1.
  const double freedom = n - k - 1.0;
  // For k = 2 and n = 10 this is 12 / 7, about 1.71. Without enough data the NaN passes into aicc
  // and bicc only; aic and bic stay usable.
  const double correction = freedom > 0.0 ? 2.0 * k * (k + 1.0) / freedom : kFitNaN;
  FitStatistics& fit = candidate.fit;
  fit.negLogLikelihood = fit.negLogLikelihoodCopy = -logLikelihood;
  fit.aic = fit.aicCopy = 2.0 * k - 2.0 * logLikelihood;
  fit.bic = fit.bicCopy = k * std::log(static_cast<double>(n)) - 2.0 * logLikelihood;
  fit.aicc = fit.aiccCopy = fit.aic + correction;
  fit.bicc = fit.biccCopy = fit.bic + correction;
  return true;
}

// Computes the cdfs once for both tests that need them, where ksTest and adTest would each compute
// their own. The result, 0 to 3, counts the tests that could be computed, not those the candidate
// satisfies; the likelihood criteria are not counted.
std::int32_t CFitDist::runContinuousTests(CDist& candidate, double confidence) {
  std::int32_t passed = 0;
  std::vector<double> cdfs;
  if (sortedCdfs(candidate, cdfs)) {
    ksFromCdfs(candidate, cdfs, confidence);
    adFromCdfs(candidate, cdfs, confidence);
    passed = 2;
  } else {
    clearKs(candidate.fit);
    clearAd(candidate.fit);
  }
  passed += chiSquareTest(candidate, confidence);
  likelihoodCriteria(candidate, confidence);
  return passed;
}

}  // namespace kelvo
