// Double triangular, Kumaraswamy and reciprocal variates of
// CVariateGenerator, with their sums.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/BoundedMath.h"
#include "kelvomod/numeric/NonFinite.h"

#include <cmath>

namespace kelvo {

namespace {

// The inverse transform of a bounded family: a lower bound is in force
// above lowerCut, an upper bound below 1e30; a window beyond the support
// gives the nearer end. The record's quantile at the narrowed u.
template <typename Record>
double boundedInverseTransform(CVariateGenerator& g, const Record& record, double lowerCut,
                               double lower, double upper, double shift, double u,
                               bool boundShift) {
  // u is settled before the window is narrowed, since narrow rescales the value it is given.
  u = g.uniformOrGiven(u);
  DrawWindow window(lower, upper, shift, boundShift);
  // The upper test keeps the window's default. An upper bound past the support then has F = 1 and
  // leaves that end of the range of u as it was.
  window.setInForce(window.lower() > lowerCut, window.upperInForce());
  if (!window.narrow(u, [&record](double x, double* f) { return record.cdf(x, f); })) return kNaN;
  double x;
  // With no bound in force narrow returns without calling cdf, so the quantile's status is the
  // first word from the record on its parameters.
  if (record.quantile(u, &x) != kEvalOk) return kNaN;
  return window.finish(x);
}

}  // namespace

double CVariateGenerator::drawDblTriang(double min, double likely, double max, double prob,
                                        double lower, double upper, double shift, double u,
                                        bool boundShift) {
  // DblTriangMath does not test its parameters, so the order of the three points and the range of
  // prob must be settled here. NaN fails the test as well.
  if (!(prob >= 0.0 && prob <= 1.0 && min <= likely && likely <= max)) return kNaN;
  // Take min 0, likely 4, max 10, prob 0.4 and lower 2. F(2) = 0.4 * 4 / 16 = 0.1, so u = 0.5
  // becomes 0.55 and the quantile is 10 - 6 * sqrt(0.45 / 0.6), about 4.80.
  return boundedInverseTransform(*this, DblTriangMath{5, min, likely, max, prob, 1}, min, lower,
                                 upper, shift, u, boundShift);
}

double CVariateGenerator::sumDblTriang(double min, double likely, double max, double prob,
                                       double lower, double upper, double shift,
                                       double /*u: no normal approximation*/, std::int32_t count,
                                       double deductible, double limit, bool boundShift) {
  if (count <= 0) return 0.0;
  // The shift is inside the draw, so it counts once per draw in the sum.
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawDblTriang(min, likely, max, prob, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::drawKumaraswamy(double alpha1, double alpha2, double min, double max,
                                          double lower, double upper, double shift, double u,
                                          bool boundShift) {
  // The ends must differ, because the record divides by max - min.
  if (!(alpha1 > 0.0 && alpha2 > 0.0 && min < max)) return kNaN;
  return boundedInverseTransform(*this, KumaraswamyMath{5, alpha1, alpha2, min, max, 1}, min,
                                 lower, upper, shift, u, boundShift);
}

double CVariateGenerator::sumKumaraswamy(double alpha1, double alpha2, double min, double max,
                                         double lower, double upper, double shift, double u,
                                         std::int32_t count, double deductible, double limit,
                                         bool boundShift) {
  if (count <= 0) return 0.0;
  double m[4];
  kumaraswamyRawMoments(alpha1, alpha2, m);
  // The raw moments belong to [0, 1], so the deviation is scaled by the width and the mean is also
  // moved by min. Shapes 1 and 1 give m[0] = 1/2 and m[1] = 1/3; with a width of 12, s is 12 *
  // sqrt(1/12), about 3.46.
  const double s = (max - min) * std::sqrt(m[1] - m[0] * m[0]);
  if (approximatesSum(count, lower, upper, limit, s))
    return normalApproximation(count, min + (max - min) * m[0], s, shift, deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawKumaraswamy(alpha1, alpha2, min, max, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::drawReciprocal(double min, double max, double lower, double upper,
                                         double shift, double u, bool boundShift) {
  if (!(min < max)) return kNaN;
  // The cut is 0 and not min. A lower bound between 0 and min counts as in force, but F is 0 there
  // and u stays unchanged: on [1, 100] with lower 0.5, u = 0.5 still gives 10.
  return boundedInverseTransform(*this, ReciprocalMath{3, min, max, 1}, 0.0, lower, upper, shift,
                                 u, boundShift);
}

double CVariateGenerator::sumReciprocal(double min, double max, double lower, double upper,
                                        double shift, double u, std::int32_t count,
                                        double deductible, double limit, bool boundShift) {
  if (count <= 0) return 0.0;
  double r[4];
  // These moments are already on the scale of [min, max], so unlike the Kumaraswamy sum nothing is
  // rescaled here.
  reciprocalRawMoments(min, max, r);
  const double s = std::sqrt(r[1] - r[0] * r[0]);
  if (approximatesSum(count, lower, upper, limit, s))
    return normalApproximation(count, r[0], s, shift, deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawReciprocal(min, max, lower, upper, shift, fresh, boundShift);
  });
}

}  // namespace kelvo
