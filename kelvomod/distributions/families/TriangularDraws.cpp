// Triangular and general triangular variates of CVariateGenerator, with
// their sums.

#include "kelvomod/distributions/base/BlockDraws.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TriGenSupport.h"
#include "kelvomod/distributions/families/TriangularMath.h"
#include "kelvomod/numeric/NonFinite.h"

#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// The percentiles scaled and checked, and the support ends solved, as a
// general triangular draw needs them; false when the draw gives NaN.
bool drawableTriGen(TriGenParams& p, double& lo, double& hi) {
  // Scaling comes first because the tests below take the percentiles as fractions. It changes the
  // caller's p, which then holds the scaled values.
  scaleTriGenPercentiles(p);
  // The whole condition is negated so that a NaN parameter fails it.
  if (!(p.bottom <= p.likely && p.likely <= p.top && p.botperc >= 0.0 && p.botperc < 1.0 &&
        p.topperc > 0.0 && p.topperc <= 1.0 && p.botperc < p.topperc && p.bottom < p.top))
    return false;
  // A mode on an end makes that end the bottom or top itself.
  if (p.likely == p.bottom && p.botperc != 0.0) return false;
  if (p.likely == p.top && p.topperc != 1.0) return false;
  // If no root is found, q is NaN, and so is at least one end, since bottom < top leaves at least
  // one to be solved. The order test in drawTriangular then makes the draw NaN.
  triGenSupport(p, triGenModeProbability(p), lo, hi);
  return true;
}

}  // namespace

// Draws by inversion: the window first narrows u by means of the triangle's cumulative
// probability, and the quantile then turns u into x. An unordered or NaN triangle gives NaN before
// a uniform is asked for.
double CVariateGenerator::drawTriangular(double min, double likely, double max, double lower,
                                         double upper, double shift, double u, bool boundShift) {
  if (!(min <= likely && likely <= max)) return kNaN;
  u = uniformOrGiven(u);
  DrawWindow window(lower, upper, shift, boundShift);
  // A bound is in force when it cuts the support.
  window.setInForce(window.lower() > min, window.upper() < max);
  // The fields run count, min, max, mode, so likely comes after max here, unlike in this method's
  // arguments. The final 1 makes cdf return the cumulative probability that narrow needs, not the
  // density.
  const TriangularMath triangle{4, min, max, likely, 1};
  if (!window.narrow(u, [&triangle](double x, double* f) { return triangle.cdf(x, f); }))
    return kNaN;
  double x;
  if (triangle.quantile(u, &x) != kEvalOk) return kNaN;
  return window.finish(x);
}

// Fills out with one variate for each element of u, so out must have room for u.size() values. No
// truncation or shift is applied, and the uniforms are not checked to lie in [0, 1]. On an
// unordered triangle it returns false and leaves out untouched.
bool drawTriangularBlock(double min, double likely, double max, std::span<const double> u,
                         double* out) {
  if (!(min <= likely && likely <= max)) return false;
  for (std::size_t i = 0; i < u.size(); ++i)
    out[i] = triangleQuantileInside(min, likely, max, u[i]);
  return true;
}

// Either one normal approximation stands for the whole sum, or count variates are drawn singly.
// The given u serves only the approximation; the single draws use the fresh value that sumOfDraws
// hands to the lambda.
double CVariateGenerator::sumTriangular(double min, double likely, double max, double lower,
                                        double upper, double shift, double u, std::int32_t count,
                                        double deductible, double limit, bool boundShift) {
  const double s = std::sqrt(triangularVariance(min, likely, max));
  if (approximatesSum(count, lower, upper, limit, s))
    return normalApproximation(count, triangularMean(min, likely, max), s, shift, deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawTriangular(min, likely, max, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::drawTriangGen(double bottom, double likely, double top, double botperc,
                                        double topperc, double lower, double upper, double shift,
                                        double u, bool boundShift) {
  TriGenParams p{bottom, likely, top, botperc, topperc};
  double lo, hi;
  // The original likely value stays the mode; only the ends are replaced by the solved lo and hi.
  if (!drawableTriGen(p, lo, hi)) return kNaN;
  return drawTriangular(lo, likely, hi, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::sumTriangGen(double bottom, double likely, double top, double botperc,
                                       double topperc, double lower, double upper, double shift,
                                       double u, std::int32_t count, double deductible,
                                       double limit, bool boundShift) {
  // The moments of the distribution that the five parameters describe.
  TriGenParams p{bottom, likely, top, botperc, topperc};
  // Only the local copy p is scaled, for the moments. The lambda below passes the original
  // percentiles, because drawTriangGen scales its own copy and solves the support again for each
  // draw.
  scaleTriGenPercentiles(p);
  double lo, hi;
  triGenSupport(p, triGenModeProbability(p), lo, hi);
  const double s = std::sqrt(triangularVariance(lo, likely, hi));
  if (approximatesSum(count, lower, upper, limit, s))
    return normalApproximation(count, triangularMean(lo, likely, hi), s, shift, deductible, u);
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawTriangGen(bottom, likely, top, botperc, topperc, lower, upper, shift, fresh,
                         boundShift);
  });
}

}  // namespace kelvo
