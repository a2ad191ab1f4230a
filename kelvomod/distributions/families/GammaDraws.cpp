// Gamma, Erlang, chi-square and exponential variates of CVariateGenerator,
// with their sums.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/GammaMath.h"
#include "kelvomod/numeric/NonFinite.h"

#include <cmath>
#include <cstdint>

namespace kelvo {

namespace {

// No bound and no limit: the exact infinities.
bool gammaSumUnbounded(double lower, double upper, double limit) {
  // A finite bound, even 1e300, counts as a bound and keeps a sum off both the closed form and the
  // normal approximation.
  return lower == -kInf && upper == kInf && limit == kInf;
}

// The window of a draw whose support starts at 0: a lower bound at or
// below 0 cuts nothing off.
DrawWindow positiveDrawWindow(double lower, double upper, double shift, bool boundShift) {
  DrawWindow window(lower, upper, shift, boundShift);
  // Only the lower end is decided anew; the upper end keeps the state the window gave it.
  window.setInForce(window.lower() > 0.0, window.upperInForce());
  return window;
}

}  // namespace

double CVariateGenerator::drawGamma(double alpha, double beta, double lower, double upper,
                                    double shift, double u, bool boundShift) {
  // Written as a negated test so that NaN parameters are refused too.
  if (!(alpha > 0.0 && beta > 0.0)) return kNaN;
  // A fresh number must be settled before the window narrows it, and the quantile then uses the
  // narrowed u.
  u = uniformOrGiven(u);
  const DrawWindow window = positiveDrawWindow(lower, upper, shift, boundShift);
  // The trailing 1 selects the cumulative form, since the window is narrowed in terms of
  // probabilities.
  const GammaMath gamma{3, alpha, beta, 1};
  if (!window.narrow(u, [&gamma](double x, double* f) { return gamma.cdf(x, f); })) return kNaN;
  return window.finish(gammaQuantile(alpha, beta, u));
}

double CVariateGenerator::drawErlang(double m, double beta, double lower, double upper,
                                     double shift, double u, bool boundShift) {
  if (!(m >= 1.0 && beta > 0.0)) return kNaN;
  // A fractional m is cut down, so 2.7 draws with shape 2; the test for m >= 1 keeps the floored
  // shape from reaching 0.
  return drawGamma(std::floor(m), beta, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::drawChiSquare(std::int32_t df, double lower, double upper, double shift,
                                        double u, bool boundShift) {
  if (df <= 0) return kNaN;
  // Chi-square is the gamma with shape df / 2 and scale 2. Dividing by 2.0 keeps the half of an
  // odd df: 5 gives shape 2.5.
  return drawGamma(df / 2.0, 2.0, lower, upper, shift, u, boundShift);
}

double CVariateGenerator::drawExponential(double beta, double lower, double upper, double shift,
                                          double u, bool boundShift) {
  // For the largest double below 1, ln(1 - u) is about -36.7, so with beta under 1e298 the
  // quantile stays finite for every u below 1.
  if (!(beta > 0.0 && beta < 1e298)) return kNaN;
  u = uniformOrGiven(u);
  const DrawWindow window = positiveDrawWindow(lower, upper, shift, boundShift);
  const ExponentialMath expo{2, beta, 1};
  if (!window.narrow(u, [&expo](double x, double* f) { return expo.cdf(x, f); })) return kNaN;
  double x;
  // The status can be dropped because this quantile reports kEvalOk for any u; u = 1 yields +inf.
  expo.quantile(u, &x);
  return window.finish(x);
}

double CVariateGenerator::sumGamma(double alpha, double beta, double lower, double upper,
                                   double shift, double u, bool closedForm, std::int32_t count,
                                   double deductible, double limit, bool boundShift) {
  // An empty sum is 0 before any parameter is tested, so even an invalid alpha gives no NaN here.
  if (count == 0) return 0.0;
  const bool unbounded = gammaSumUnbounded(lower, upper, limit);
  // Gamma variates of one scale add up to a gamma whose shape is the sum of theirs. Ten items with
  // alpha 2, shift 1 and deductible 0.5 become one draw of shape 20 plus 10 * 0.5 = 5.
  if (closedForm && unbounded)
    return drawGamma(count * alpha, beta, -kInf, kInf, 0.0, u, false) +
           count * (shift - deductible);
  // Any bound or limit forces single draws whatever the count; without them only counts up to the
  // threshold are drawn one by one.
  if (count <= sumThreshold || !unbounded)
    return sumOfDraws(count, deductible, limit, [&](double fresh) {
      return drawGamma(alpha, beta, lower, upper, shift, fresh, boundShift);
    });
  // The mean and spread passed are those of one unshifted item: alpha 4 and beta 3 give 12 and 6.
  return normalApproximation(count, alpha * beta, std::sqrt(alpha * beta * beta), shift,
                             deductible, u);
}

double CVariateGenerator::sumErlang(double m, double beta, double lower, double upper,
                                    double shift, double u, bool closedForm, std::int32_t count,
                                    double deductible, double limit, bool boundShift) {
  if (count == 0) return 0.0;
  const bool unbounded = gammaSumUnbounded(lower, upper, limit);
  // For whole m the shapes add as in the gamma sum: 5 items with m 2 make one draw with m 10.
  if (closedForm && unbounded)
    return drawErlang(count * m, beta, -kInf, kInf, 0.0, u, false) + count * (shift - deductible);
  if (count <= sumThreshold || !unbounded)
    return sumOfDraws(count, deductible, limit, [&](double fresh) {
      return drawErlang(m, beta, lower, upper, shift, fresh, boundShift);
    });
  return normalApproximation(count, m * beta, std::sqrt(m * beta * beta), shift, deductible, u);
}

double CVariateGenerator::sumChiSquare(std::int32_t df, double lower, double upper, double shift,
                                       double u, bool closedForm, std::int32_t count,
                                       double deductible, double limit, bool boundShift) {
  if (count == 0) return 0.0;
  const bool unbounded = gammaSumUnbounded(lower, upper, limit);
  if (closedForm && unbounded) {
    // The sum's df, in double so that a large product cannot wrap.
    const double sumDf = static_cast<double>(count) * df;
    // The range test must precede the cast, because converting a double outside the int32 range is
    // undefined. A count of 100000 with df 30000 makes 3e9 and returns NaN.
    if (!(sumDf > 0.0 && sumDf <= INT32_MAX)) return kNaN;
    return drawChiSquare(static_cast<std::int32_t>(sumDf), -kInf, kInf, 0.0, u, false) +
           count * (shift - deductible);
  }
  if (count <= sumThreshold || !unbounded)
    return sumOfDraws(count, deductible, limit, [&](double fresh) {
      return drawChiSquare(df, lower, upper, shift, fresh, boundShift);
    });
  // A chi-square variate has mean df and variance 2 df, so df 8 gives a spread of 4.
  return normalApproximation(count, df, std::sqrt(2.0 * df), shift, deductible, u);
}

double CVariateGenerator::sumExponential(double beta, double lower, double upper, double shift,
                                         double u, bool closedForm, std::int32_t count,
                                         double deductible, double limit, bool boundShift) {
  if (count == 0) return 0.0;
  const bool unbounded = gammaSumUnbounded(lower, upper, limit);
  // An exponential is a gamma of shape 1, so the sum of count of them is a gamma of shape count;
  // that is why drawGamma is called here and not drawExponential.
  if (closedForm && unbounded)
    return drawGamma(count, beta, -kInf, kInf, 0.0, u, false) + count * (shift - deductible);
  if (count <= sumThreshold || !unbounded)
    return sumOfDraws(count, deductible, limit, [&](double fresh) {
      return drawExponential(beta, lower, upper, shift, fresh, boundShift);
    });
  // The standard deviation of an exponential equals its mean, so both arguments come to beta.
  return normalApproximation(count, beta, std::sqrt(beta * beta), shift, deductible, u);
}

}  // namespace kelvo
