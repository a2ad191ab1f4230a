/*
 * Holds the closed-form cumulative, density and quantile of three bounded families, together with
 * moment helpers. A record's cumulative field switches cdf between probability and density, while
 * quantile ignores it. Results go through out, and a non-finite one is reported as kEvalRejected.
 * The Kumaraswamy and reciprocal records check their own parameters; the double triangular one
 * leaves that to its caller. The raw moments feed the normal approximation of sums and can be
 * turned into central form by centralFromRaw.
 */
#include "kelvomod/distributions/families/BoundedMath.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>

namespace kelvo {

namespace {

EvalStatus boundedFiniteStatus(double v) { return std::isfinite(v) ? kEvalOk : kEvalRejected; }

EvalStatus boundedRejected(double* out) {
  *out = kNaN;
  return kEvalRejected;
}

}  // namespace

EvalStatus DblTriangMath::cdf(double x, double* out) const {
  const double lowWidth = likely - min;
  const double highWidth = max - likely;
  double v;
  if (cumulative != 0.0) {
    // The tests run from the top down so that a side of zero width is not divided by: with likely
    // == min, x >= likely catches every x from min upward, and with likely == max the first test
    // does.
    if (x >= max) v = 1.0;
    else if (x >= likely) v = 1.0 - (1.0 - prob) * (max - x) * (max - x) / (highWidth * highWidth);
    else if (x >= min) v = prob * (x - min) * (x - min) / (lowWidth * lowWidth);
    else v = 0.0;
  } else {
    if (x >= max || x <= min) v = 0.0;
    else if (x >= likely) v = 2.0 * (1.0 - prob) * (max - x) / (highWidth * highWidth);
    else v = 2.0 * prob * (x - min) / (lowWidth * lowWidth);
  }
  *out = v;
  return boundedFiniteStatus(v);
}

EvalStatus DblTriangMath::quantile(double p, double* out) const {
  // prob > 0 guards p / prob. With prob = 1 every p up to 1 takes this branch, so 1 - prob is not
  // a zero divisor below. For points 0, 4, 10 and prob 0.4, p = 0.1 gives 4 * sqrt(0.25) = 2.
  if (p <= prob && prob > 0.0) *out = min + (likely - min) * std::sqrt(p / prob);
  else *out = max - (max - likely) * std::sqrt((1.0 - p) / (1.0 - prob));
  return boundedFiniteStatus(*out);
}

EvalStatus KumaraswamyMath::cdf(double x, double* out) const {
  if (!(alpha1 > 0.0 && alpha2 > 0.0 && min < max)) return boundedRejected(out);
  const double t = (x - min) / (max - min);
  if (cumulative != 0.0) {
    if (x <= min) *out = 0.0;
    else if (x >= max) *out = 1.0;
    // 1 - (1 - t^a)^b without cancellation when t^a or the result is small.
    else *out = -std::expm1(alpha2 * std::log1p(-std::pow(t, alpha1)));
  } else {
    if (x <= min || x >= max) *out = 0.0;
    else {
      // The density needs t^(alpha1 - 1), formed below as ta / t; t is above 0 because x <= min
      // has been handled.
      const double ta = std::pow(t, alpha1);
      *out = alpha1 * alpha2 / (max - min) * ta / t * std::exp((alpha2 - 1.0) * std::log1p(-ta));
    }
  }
  return boundedFiniteStatus(*out);
}

EvalStatus KumaraswamyMath::quantile(double p, double* out) const {
  // Repeated from cdf because a draw without bounds reaches quantile directly. With shapes 2 and 1
  // on [0, 10], p = 0.25 gives 10 * sqrt(0.25) = 5.
  if (!(alpha1 > 0.0 && alpha2 > 0.0 && min < max)) return boundedRejected(out);
  if (p <= 0.0) *out = min;
  else if (p >= 1.0) *out = max;
  // 1 - (1 - p)^(1/b) formed without cancellation for small p.
  else *out = min + (max - min) * std::pow(-std::expm1(std::log1p(-p) / alpha2), 1.0 / alpha1);
  return boundedFiniteStatus(*out);
}

EvalStatus ReciprocalMath::cdf(double x, double* out) const {
  if (!(max > min)) return boundedRejected(out);
  const double span = std::log(max) - std::log(min);
  if (cumulative != 0.0) {
    if (x <= min) *out = 0.0;
    else if (x >= max) *out = 1.0;
    else *out = (std::log(x) - std::log(min)) / span;
  } else {
    *out = x <= min || x >= max ? 0.0 : 1.0 / (x * span);
  }
  return boundedFiniteStatus(*out);
}

EvalStatus ReciprocalMath::quantile(double p, double* out) const {
  if (!(max > min)) return boundedRejected(out);
  // The ends are returned exactly, without a round trip through log and exp.
  if (p <= 0.0) *out = min;
  else if (p >= 1.0) *out = max;
  else *out = std::exp(std::log(min) + p * (std::log(max) - std::log(min)));
  return boundedFiniteStatus(*out);
}

// Skewness and kurtosis come back standardized, so the variance must be above 0. Raw moments 1/2,
// 1/3, 1/4, 1/5 give variance 1/12, skewness 0 and kurtosis 1.8.
CentralMoments centralFromRaw(const double (&r)[4]) {
  const double m1 = r[0];
  const double var = r[1] - m1 * m1;
  return {var, (r[2] - 3.0 * m1 * r[1] + 2.0 * m1 * m1 * m1) / std::pow(var, 1.5),
          (r[3] - 4.0 * m1 * r[2] + 6.0 * m1 * m1 * r[1] - 3.0 * m1 * m1 * m1 * m1) / (var * var)};
}

// Moment n is stored at index n - 1, for the variate on [0, 1].
void kumaraswamyRawMoments(double alpha1, double alpha2, double (&m)[4]) {
  for (int n = 1; n <= 4; ++n) m[n - 1] = alpha2 * betaFunction(1.0 + n / alpha1, alpha2);
}

// Integrates x^n times the density 1 / (x * span) from min to max.
void reciprocalRawMoments(double min, double max, double (&r)[4]) {
  const double span = std::log(max) - std::log(min);
  for (int n = 1; n <= 4; ++n) r[n - 1] = (std::pow(max, n) - std::pow(min, n)) / (n * span);
}

}  // namespace kelvo
