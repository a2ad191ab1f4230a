// Beta variates on [0, 1] and on [min, max] of CVariateGenerator, with their
// sums.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/BetaMath.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"

#include <cmath>

namespace kelvo {

// Inverse transform on [0, 1]; the shift is added after the quantile is clamped.
double CVariateGenerator::drawBeta(double alpha1, double alpha2, double lower, double upper,
                                   double shift, double u, bool boundShift) {
  // Written as a negated test so that a NaN shape is refused too.
  if (!(alpha1 > 0.0 && alpha2 > 0.0)) return kNaN;
  u = uniformOrGiven(u);
  DrawWindow window(lower, upper, shift, boundShift);
  // A bound is in force when it cuts [0, 1]; a window outside it is empty.
  window.setInForce(window.lower() > 0.0, window.upper() < 1.0);
  // The bounds compared here are already reduced by the shift when boundShift is set: lower 1.2
  // with shift 0.5 is tested as 0.7, which cuts the support and does not empty it.
  if ((window.lowerInForce() || window.upperInForce()) &&
      (window.lower() >= 1.0 || window.upper() <= 0.0))
    return kNaN;
  const BetaMath beta{5, alpha1, alpha2, 0.0, 1.0, 1};
  if (!window.narrow(u, [&beta](double x, double* f) { return beta.cdf(x, f); })) return kNaN;
  // betaInvScaled takes the upper end before the lower one, the reverse of the order in BetaMath.
  return window.finish(betaInvScaled(alpha1, alpha2, u, 1.0, 0.0));
}

double CVariateGenerator::sumBeta(double alpha1, double alpha2, double lower, double upper,
                                  double shift, double u, std::int32_t count, double deductible,
                                  double limit, bool boundShift) {
  if (count <= 0) return 0.0;
  // Shapes 2 and 3 have mean 2 / 5 = 0.4 and variance 6 / (25 * 6) = 0.04, so s is 0.2.
  const double s = std::sqrt(betaVariance(alpha1, alpha2));
  if (approximatesSum(count, lower, upper, limit, s))
    return normalApproximation(count, alpha1 / (alpha1 + alpha2), s, shift, deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawBeta(alpha1, alpha2, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::drawBetaGeneral(double alpha1, double alpha2, double min, double max,
                                          double lower, double upper, double shift, double u,
                                          bool boundShift) {
  // Equal ends are a single point. This returns before the shapes, the bounds or u are looked at,
  // so even invalid shapes give min + shift.
  if (min == max) return min + shift;
  // An infinite shape would pass the > 0 tests, hence the separate finite tests. Since equal ends
  // have returned already, min < max holds from here on.
  if (!(std::isfinite(alpha1) && std::isfinite(alpha2) && alpha1 > 0.0 && alpha2 > 0.0 &&
        min <= max))
    return kNaN;
  u = uniformOrGiven(u);
  DrawWindow window(lower, upper, shift, boundShift);
  // Bounds are measured against the support: on [10, 20] a lower bound of 5 cuts nothing and is
  // not in force.
  window.setInForce(window.lower() > min, window.upper() < max);
  if ((window.lowerInForce() || window.upperInForce()) &&
      (max <= window.lower() || min >= window.upper()))
    return kNaN;
  const BetaMath beta{5, alpha1, alpha2, min, max, 1};
  if (!window.narrow(u, [&beta](double x, double* f) { return beta.cdf(x, f); })) return kNaN;
  return window.finish(betaInvScaled(alpha1, alpha2, u, max, min));
}

double CVariateGenerator::sumBetaGeneral(double alpha1, double alpha2, double min, double max,
                                         double lower, double upper, double shift, double u,
                                         std::int32_t count, double deductible, double limit,
                                         bool boundShift) {
  if (count <= 0) return 0.0;
  // The [0, 1] moments are stretched to the support. Shapes 2 and 3 on [10, 20] give mean 10 + 10
  // * 0.4 = 14 and s = 10 * 0.2 = 2.
  const double s = (max - min) * std::sqrt(betaVariance(alpha1, alpha2));
  if (approximatesSum(count, lower, upper, limit, s))
    return normalApproximation(count, min + (max - min) * alpha1 / (alpha1 + alpha2), s, shift,
                               deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawBetaGeneral(alpha1, alpha2, min, max, lower, upper, shift, fresh, boundShift);
  });
}

}  // namespace kelvo
