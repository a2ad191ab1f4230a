#pragma once
// The rules that the seven discrete count families share: the truncated
// inverse-transform draw, the sum of draws, the likelihood search of the two
// fits over a whole-number parameter, and the conversion of counts to 32-bit
// integers. (Fit data are tested by usableFitData.)

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DrawWindow.h"
#include "kelvomod/numeric/NonFinite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kelvo {

// x truncated toward zero when it fits a 32-bit integer, else 0 (which every
// count draw rejects): no count is converted outside its range.
std::int32_t countToInt32(double x);

// A truncated draw from a count family. The lower bound L (after the
// optional reduction by the shift) takes part when it lies above the least
// value of the family, the upper bound U when it lies below 1e30; u is mapped
// into [F(ceil(L) - 1), F(floor(U))] (0 and 1 for a bound not taking part)
// and the quantile there is the draw, kept inside [ceil(L), floor(U)], plus
// the shift. NaN when an evaluation fails, the probabilities are not ordered
// inside [0, 1], or the window holds no mass; when the two probabilities are
// equal (the mass inside is below their resolution) the draw is the least
// value of the window. upperCdf(x, &F) evaluates the record at floor(U)
// (a family whose record refuses values above the support answers 1 there
// itself).
template <typename Record, typename UpperCdf>
double truncatedCountDraw(const Record& record, UpperCdf upperCdf, double least, double lower,
                          double upper, double shift, double u, bool boundShift) {
  DrawWindow window(lower, upper, shift, boundShift);
  const bool lowerInForce = window.lower() > least;
  const bool upperInForce = window.upperInForce();
  const double first = std::ceil(window.lower());
  const double last = std::floor(window.upper());
  if (lowerInForce || upperInForce) {
    if (lowerInForce && upperInForce && !(first <= last)) return kNaN;
    double fLo = 0.0;
    double fHi = 1.0;
    if (lowerInForce && record.cdf(first - 1.0, &fLo) != kEvalOk) return kNaN;
    if (upperInForce && upperCdf(last, &fHi) != kEvalOk) return kNaN;
    if (!(fLo >= 0.0 && fHi <= 1.0 && fLo <= fHi)) return kNaN;
    if (fLo == fHi) {
      Record mass = record;
      mass.cumulative = 0.0;
      double m = 0.0;
      const double windowStart = lowerInForce ? first : least;
      if (upperInForce && windowStart > last) return kNaN;
      if (mass.cdf(windowStart, &m) != kEvalOk || !(m > 0.0)) return kNaN;
      return window.finish(windowStart);
    }
    u = fLo + u * (fHi - fLo);
  }
  double x;
  if (record.quantile(u, &x) != kEvalOk) return kNaN;
  if (lowerInForce) x = std::max(x, first);
  if (upperInForce) x = std::min(x, last);
  return window.finish(x);
}

template <typename Record>
double truncatedCountDraw(const Record& record, double least, double lower, double upper,
                          double shift, double u, bool boundShift) {
  return truncatedCountDraw(
      record, [&record](double x, double* f) { return record.cdf(x, f); }, least, lower, upper,
      shift, u, boundShift);
}

// The exact one-draw form of a sum applies: allowed, no bound, no limit.
inline bool exactCountSum(bool exactAllowed, double lower, double upper, double limit) {
  return exactAllowed && lower == -kInf && upper == kInf && limit == kInf;
}

// A sum of count draws without its exact form: 0 for count <= 0; one normal
// draw of mean count * m and spread sqrt(count) * sd above the generator's
// threshold with no bound and no limit; else the draws one by one, each
// with a fresh uniform.
template <typename Draw>
double countSum(CVariateGenerator& generator, std::int32_t count, double m, double sd,
                double lower, double upper, double shift, double u, double deductible,
                double limit, Draw draw) {
  if (count <= 0) return 0.0;
  if (generator.approximatesSum(count, lower, upper, limit, sd))
    return generator.normalApproximation(count, m, sd, shift, deductible, u);
  return generator.sumOfDraws(count, deductible, limit, draw);
}

// What the binomial and negative binomial fits read from their data
// values[1..count]: the mean, the population variance (count - 1) s^2 /
// count, the largest datum truncated (K) and the data in ascending order.
struct CountFitSummary {
  double count = 0.0;
  double mean = 0.0;
  double popVariance = 0.0;
  double largest = 0.0;
  std::vector<double> ascending;

  CountFitSummary(std::int32_t n, const double* values);
  // sum over i = 1..K of c_i ln(base + step i), c_i the number of data >= i.
  double survivorLogSum(double base, double step) const;
};

// Data of 214748364 or more are refused by both maximum-likelihood fits, and
// their whole-number parameter stays below 2^31, the draws' 32-bit counts.
inline constexpr double kCountFitDatumLimit = 214748364.0;
inline constexpr double kCountFitSearchLimit = 2147483648.0;

// The least n in [start, limit) at which the log-likelihood decreases
// (decreases(n): L(n) > L(n + 1)), else limit: the n where stepping n up by
// one from start stops. The profile likelihoods of the binomial and negative
// binomial fits are unimodal, so the first decrease is found by doubling and
// bisection.
template <typename Decreases>
double firstLikelihoodDecrease(double start, double limit, Decreases decreases) {
  if (start >= limit || decreases(start)) return start;
  double below = start;  // no decrease at or before it
  double step = 1.0;
  double above = limit;
  while (below + step < limit) {
    if (decreases(below + step)) {
      above = below + step;
      break;
    }
    below += step;
    step *= 2.0;
  }
  while (above - below > 1.0) {
    const double mid = std::floor((below + above) / 2.0);
    if (decreases(mid)) above = mid;
    else below = mid;
  }
  return above;
}

}  // namespace kelvo
