/*
 * Evaluates the extreme value distribution, finds its moments and draws from it. The minimum form
 * is the maximum form mirrored about m, so the flag swaps a sign or a tail. A draw tests its
 * parameters, then sends a record through the shared inverse-transform steps; a sum tries one
 * normal draw from the mean and variance before it falls back to single draws.
 */
#include "kelvomod/distributions/families/ExtremeValueMath.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

constexpr double kExtremePiSquared = 9.869604401089358;

}  // namespace

EvalStatus ExtremeValueMath::cdf(double x, double* out) const {
  // Mirroring the distance from the mode lets one density formula serve both forms.
  const double d = minimum != 0.0 ? (m - x) / s : (x - m) / s;
  const double e = std::exp(-d);
  // For the minimum form expm1 gives 1 - exp(-e) without losing digits when e is tiny, far below
  // the mode.
  if (cumulative == 0.0)
    *out = std::exp(-(e + d)) / s;
  else
    *out = minimum != 0.0 ? -std::expm1(-e) : std::exp(-e);
  return kEvalOk;
}

EvalStatus ExtremeValueMath::quantile(double p, double* out) const {
  *out = minimum != 0.0 ? m + s * std::log(-std::log1p(-p)) : m - s * std::log(-std::log(p));
  return kEvalOk;
}

bool extremeValueDrawable(double m, double s, bool minimum) {
  // The long tail lies below the mode in the minimum form and above it in the maximum form, so the
  // two reaches change sides.
  const double below = minimum ? 23.0 : 3.0;
  const double above = minimum ? 3.0 : 23.0;
  return s > 0.0 && std::fabs(m - below * s) <= 1e300 && std::fabs(m + above * s) <= 1e300;
}

double extremeValueMean(double m, double s, bool minimum) {
  return minimum ? m - kEulerGamma * s : m + kEulerGamma * s;
}

double extremeValueVariance(double s) { return kExtremePiSquared * s * s / 6.0; }

double extremeValueMedian(double m, double s, bool minimum) {
  // ln(ln 2) is about -0.3665, so m = 0 and s = 1 give a median of 0.3665 in the maximum form and
  // -0.3665 in the minimum form.
  const double offset = s * std::log(std::log(2.0));
  return minimum ? m + offset : m - offset;
}

void fitExtremeValue(std::int32_t count, const double* values, bool minimum, double& m, double& s) {
  // Solves variance = pi^2 s^2 / 6 for s, which must be known before the mode can be set off from
  // the mean.
  s = std::sqrt(6.0 * trialVariance(nullptr, count, values, false) / kExtremePiSquared);
  const double mean = trialMean(nullptr, count, values, false);
  m = minimum ? mean + 0.577 * s : mean - 0.577 * s;
}

double CVariateGenerator::drawExtremeValue(double m, double s, bool minimum, double lower,
                                           double upper, double shift, double u, bool boundShift) {
  if (!extremeValueDrawable(m, s, minimum)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        ExtremeValueMath{4, m, s, minimum ? 1.0 : 0.0, 1});
}

double CVariateGenerator::sumExtremeValue(double m, double s, bool minimum, double lower,
                                          double upper, double shift, double u, std::int32_t count,
                                          double deductible, double limit, bool boundShift) {
  // The given u serves only the normal approximation; single draws get fresh numbers.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, extremeValueMean(m, s, minimum),
      extremeValueVariance(s), [&](double fresh) {
        return drawExtremeValue(m, s, minimum, lower, upper, shift, fresh, boundShift);
      });
}

}  // namespace kelvo
