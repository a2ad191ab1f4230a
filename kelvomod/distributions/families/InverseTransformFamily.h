#pragma once
// The steps that the continuous families with an evaluator record share:
// the class density and probability over the support, the inverse-transform
// draw through a DrawWindow and the sum with its normal approximation. A
// record has a `cumulative` field and cdf(x, &out) and quantile(p, &out)
// returning an EvalStatus.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/NonFinite.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

// The record's probability (cumulative) or density at x; NaN on a non-zero
// status.
template <typename Record>
double recordValue(Record record, bool cumulative, double x) {
  record.cumulative = cumulative ? 1.0 : 0.0;
  return recordCdfValue(record, x);
}

// The class density: 0 at or below lower and at or above upper.
template <typename Record>
double densityInside(Record record, double lower, double upper, double x) {
  record.cumulative = 0.0;
  return recordOnSupport(record, lower, upper, x);
}

// The class probability: 0 at or below lower, 1 at or above upper.
template <typename Record>
double probabilityInside(Record record, double lower, double upper, double x) {
  record.cumulative = 1.0;
  return recordOnSupport(record, lower, upper, x);
}

// A truncation window whose lower end takes part only above `end`, the
// lower end of the support: a bound at or below it cuts nothing off.
inline DrawWindow windowAbove(double end, double lower, double upper, double shift,
                              bool boundShift) {
  DrawWindow window(lower, upper, shift, boundShift);
  window.setInForce(window.lowerInForce() && window.lower() > end, window.upperInForce());
  return window;
}

// One inverse-transform draw: u given or fresh, narrowed into the window by
// cdf(x, &F) -> status, then quantile(u) (NaN for none) plus the shift.
template <typename Cdf, typename Quantile>
double drawInverse(CVariateGenerator& generator, const DrawWindow& window, double u, Cdf cdf,
                   Quantile quantile) {
  u = generator.uniformOrGiven(u);
  if (!window.narrow(u, cdf)) return kNaN;
  return window.finish(quantile(u));
}

// The same with the record's probability and quantile.
template <typename Record>
double drawFromRecord(CVariateGenerator& generator, const DrawWindow& window, double u,
                      Record record) {
  record.cumulative = 1.0;
  return drawInverse(
      generator, window, u, [&record](double x, double* f) { return record.cdf(x, f); },
      [&record](double p) { return recordQuantileValue(record, p); });
}

// A sum of count draws: one normal draw with the sum's mean and spread when
// the generator approximates it (a variance that is not a positive number
// never is) and that draw is finite; otherwise draw(u) count times.
template <typename Draw>
double sumApproximatedOrDrawn(CVariateGenerator& generator, std::int32_t count, double lower,
                              double upper, double shift, double u, double deductible, double limit,
                              double mean, double variance, Draw draw) {
  const double s = std::sqrt(variance);
  if (generator.approximatesSum(count, lower, upper, limit, s)) {
    const double total = generator.normalApproximation(count, mean, s, shift, deductible, u);
    if (std::isfinite(total)) return total;
  }
  return generator.sumOfDraws(count, deductible, limit, draw);
}

// Values at or below 0 are taken as this before a logarithm in the fits.
inline constexpr double kFitLogFloor = 2.2204460492503e-16;

}  // namespace kelvo
