// Pearson V, Pearson VI, F and Student variates of CVariateGenerator, with
// their sums.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/PearsonMath.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/BetaFamilyHelpers.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"

#include <cmath>

namespace kelvo {

namespace {

// The window of a draw on [0, +inf): a lower bound at or below 0 cuts
// nothing off; an upper bound in force at or below 0 leaves nothing.
bool pearsonDrawWindow(DrawWindow& window, bool upperAboveZero) {
  // The lower bound stays in force only when it is above 0, while the upper bound's flag is passed
  // back as it was. A lower bound of -3 is therefore dropped, and no cdf value is needed for it.
  window.setInForce(window.lower() > 0.0, window.upperInForce());
  // False tells the caller that no value can be drawn. With upperAboveZero false the result is
  // always true, and only the change to the window counts.
  return !(upperAboveZero && window.upperInForce() && window.upper() <= 0.0);
}

// Inverse transform through record's cdf and quantile(u).
template <typename Record, typename Quantile>
double pearsonInverseTransform(CVariateGenerator& g, const Record& record, DrawWindow& window,
                               double u, Quantile quantile) {
  // The order matters: u must be a usable uniform before narrow works on it, and quantile must see
  // the u that narrow leaves behind, not the one passed in.
  u = g.uniformOrGiven(u);
  // narrow needs cumulative probabilities at the bounds, so the record has to be built with
  // cumulative non-zero; a density record would map u wrongly.
  if (!window.narrow(u, [&record](double x, double* f) { return record.cdf(x, f); })) return kNaN;
  return window.finish(quantile(u));
}

// Rule 1 when its value is finite, else the loop of draw(fresh u).
template <typename Draw>
double pearsonSum(CVariateGenerator& g, double m, double v, double lower, double upper,
                  double shift, double u, std::int32_t count, double deductible, double limit,
                  Draw draw) {
  // An empty sum is 0 even when the parameters are invalid, because this test comes before
  // anything looks at m or v.
  if (count <= 0) return 0.0;
  // v is NaN where the variance does not exist, and s is then NaN too.
  const double s = std::sqrt(v);
  if (g.approximatesSum(count, lower, upper, limit, s)) {
    const double candidate = g.normalApproximation(count, m, s, shift, deductible, u);
    // A missing moment must not reach the caller as the sum: a candidate that is not finite falls
    // through to the loop, which needs no moments.
    if (std::isfinite(candidate)) return candidate;
  }
  // The caller's u plays no part here; it is used only by the normal approximation above.
  return g.sumOfDraws(count, deductible, limit, draw);
}

}  // namespace

double CVariateGenerator::drawPearson5(double alpha, double beta, double lower, double upper,
                                       double shift, double u, bool boundShift) {
  // The negated form also rejects NaN parameters, since every comparison with NaN is false.
  if (!(alpha > 0.0 && beta > 0.0)) return kNaN;
  DrawWindow window(lower, upper, shift, boundShift);
  if (!pearsonDrawWindow(window, true)) return kNaN;
  // The leading 3 fills the record's count field and the closing 1 selects the cumulative
  // probability. The quantile must belong to the same alpha and beta as the record, or the
  // narrowed u would not land inside the bounds.
  return pearsonInverseTransform(*this, Pearson5Math{3, alpha, beta, 1}, window, u,
                                 [&](double p) { return gammaInvRate(alpha, beta, p); });
}

double CVariateGenerator::drawPearson6(double alpha1, double alpha2, double beta, double lower,
                                       double upper, double shift, double u, bool boundShift) {
  // Only beta has an upper limit here, which also shuts out an infinite beta; NaN in any of the
  // three fails the test.
  if (!(alpha1 > 0.0 && alpha2 > 0.0 && beta > 0.0 && beta <= 1e285)) return kNaN;
  DrawWindow window(lower, upper, shift, boundShift);
  if (!pearsonDrawWindow(window, true)) return kNaN;
  return pearsonInverseTransform(*this, Pearson6Math{4, alpha1, alpha2, beta, 1}, window, u,
                                 [&](double p) { return fDistInvScaled(alpha1, alpha2, beta, p); });
}

double CVariateGenerator::drawF(double df1, double df2, double lower, double upper, double shift,
                                double u, bool boundShift) {
  if (!(df1 >= 1.0 && df1 < 1e11 && df2 >= 1.0 && df2 < 1e11)) return kNaN;
  DrawWindow window(lower, upper, shift, boundShift);
  // Called only to drop a lower bound at or below 0. The result is always true with this flag, so
  // it is not tested, and an upper bound at or below 0 is left to narrow.
  pearsonDrawWindow(window, false);
  return pearsonInverseTransform(*this, FMath{3, df1, df2, 1}, window, u,
                                 [&](double p) { return fDistInv(df1, df2, p); });
}

double CVariateGenerator::drawStudent(std::int32_t df, double lower, double upper, double shift,
                                      double u, bool boundShift) {
  if (df <= 0) return kNaN;
  DrawWindow window(lower, upper, shift, boundShift);
  // The variate takes negative values too, so the bounds are used as given, without
  // pearsonDrawWindow. 0.0 and 1.0 fill the location and scale slots, which the record does not
  // read.
  return pearsonInverseTransform(*this, StudentMath{4, double(df), 0.0, 1.0, 1}, window, u,
                                 [&](double p) { return studentInv(df, p); });
}

double CVariateGenerator::sumPearson5(double alpha, double beta, double lower, double upper,
                                      double shift, double u, std::int32_t count,
                                      double deductible, double limit, bool boundShift) {
  // The bounds go in twice: pearsonSum uses them to decide on the approximation, and each draw
  // applies them. With alpha 3 and beta 4 the mean is 2 and the variance 4, so s is 2.
  return pearsonSum(*this, pearson5Mean(alpha, beta), pearson5Variance(alpha, beta), lower, upper,
                    shift, u, count, deductible, limit, [&](double fresh) {
                      return drawPearson5(alpha, beta, lower, upper, shift, fresh, boundShift);
                    });
}

double CVariateGenerator::sumPearson6(double alpha1, double alpha2, double beta, double lower,
                                      double upper, double shift, double u, std::int32_t count,
                                      double deductible, double limit, bool boundShift) {
  // The variance exists only for alpha2 above 2; at or below that s is NaN.
  return pearsonSum(*this, pearson6Mean(alpha1, alpha2, beta),
                    pearson6Variance(alpha1, alpha2, beta), lower, upper, shift, u, count,
                    deductible, limit, [&](double fresh) {
                      return drawPearson6(alpha1, alpha2, beta, lower, upper, shift, fresh,
                                          boundShift);
                    });
}

double CVariateGenerator::sumF(double df1, double df2, double lower, double upper, double shift,
                               double u, std::int32_t count, double deductible, double limit,
                               bool boundShift) {
  // With df1 5 and df2 10 the mean is 1.25 and the variance about 1.354. For df2 up to 4 the
  // variance is NaN.
  return pearsonSum(*this, fMean(df1, df2), fVariance(df1, df2), lower, upper, shift, u, count,
                    deductible, limit, [&](double fresh) {
                      return drawF(df1, df2, lower, upper, shift, fresh, boundShift);
                    });
}

double CVariateGenerator::sumStudent(std::int32_t df, double lower, double upper, double shift,
                                     double u, bool, std::int32_t count, double deductible,
                                     double limit, bool boundShift) {
  // df 2 has mean 0 but no variance, and df 1 has neither; df 10 gives the variance 1.25.
  return pearsonSum(*this, studentMean(df), studentVariance(df), lower, upper, shift, u, count,
                    deductible, limit, [&](double fresh) {
                      return drawStudent(df, lower, upper, shift, fresh, boundShift);
                    });
}

}  // namespace kelvo
