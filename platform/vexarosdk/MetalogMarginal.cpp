/*
 * Fits a metalog by least squares and evaluates it in both directions. The fit stores the bounds
 * as given, and quantile tests them again with the same helper, so both agree on when the logit
 * transform applies. The probability is found by searching through quantile, and the
 * goodness-of-fit statistic runs that search for each sample value.
 */
#include "platform/vexarosdk/MetalogMarginal.h"

#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro {
namespace {

// Also sizes the row buffer in quantile, so the coefficients may never outnumber it.
constexpr int kMaxTerms = 16;

bool bounded(double lower, double upper) { return std::isfinite(lower) && std::isfinite(upper); }

}  // namespace

MetalogMarginal MetalogMarginal::fitted(std::vector<double> sample, int k, double lower,
                                        double upper) {
  if (k < 2 || k > kMaxTerms) throwBadModelInput("A metalog has 2 to 16 terms.");
  if (sample.size() < static_cast<std::size_t>(k))
    throwBadModelInput("Too few values for the metalog terms.");
  // Only a pair of finite bounds transforms the sample; one bound alone is
  // read as none.
  const bool twoBounds = bounded(lower, upper);
  // The bounds are excluded because the logit is infinite there; the negated test also catches
  // NaN.
  if (twoBounds)
    for (double x : sample)
      if (!(x > lower && x < upper)) throwBadModelInput("A value lies outside the metalog bounds.");
  const double none = std::numeric_limits<double>::infinity();
  const auto n = static_cast<std::int32_t>(sample.size());
  const std::vector<double> positions = kelvo::metalogPlottingPositions(n, sample.data());
  std::vector<double> coefficients(static_cast<std::size_t>(k));
  if (!kelvo::metalogLeastSquares(k, n, positions.data(), sample.data(), twoBounds ? lower : -none,
                                  twoBounds ? upper : none, 0.0, coefficients.data()))
    throwBadModelInput("The metalog fit is singular.");
  return {coefficients, lower, upper};
}

double MetalogMarginal::quantile(double y) const {
  double row[kMaxTerms];
  const auto k = static_cast<std::int32_t>(coefficients.size());
  kelvo::metalogStandardRow(k, y, row);
  double value = 0.0;
  for (std::int32_t j = 0; j < k; ++j) value += coefficients[j] * row[j];
  if (!bounded(lower, upper)) return value;
  // Undoes the logit: with bounds 0 and 10, a value of 0 gives e = 1 and so 10 / 2 = 5.
  const double e = std::exp(value);
  return (lower + upper * e) / (1.0 + e);
}

// Relies on quantile rising with y: a middle whose quantile is below x becomes the new low end,
// any other the new high end.
double MetalogMarginal::probability(double x) const {
  double low = 0.0;
  double high = 1.0;
  // 60 halvings bring the interval below double resolution near 1/2.
  for (int step = 0; step < 60; ++step) {
    const double middle = 0.5 * (low + high);
    (quantile(middle) < x ? low : high) = middle;
  }
  return 0.5 * (low + high);
}

double MetalogMarginal::kolmogorovSmirnov(std::vector<double> sample) const {
  std::sort(sample.begin(), sample.end());
  const auto n = static_cast<double>(sample.size());
  double statistic = 0.0;
  // The empirical distribution jumps from i / n to (i + 1) / n at each value, so both sides are
  // measured. With n = 4, i = 0 and p = 0.4 the gaps are -0.15 and 0.4, and 0.4 counts.
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double p = probability(sample[i]);
    statistic = std::max({statistic, (static_cast<double>(i) + 1.0) / n - p,
                          p - static_cast<double>(i) / n});
  }
  return statistic;
}

}  // namespace Vexaro
