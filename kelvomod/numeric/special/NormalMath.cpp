#include "kelvomod/numeric/special/NormalMath.h"

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/NormalHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

constexpr double kHuge = 1e300;
constexpr double kDrawSpan = 6.4;

// Acklam's coefficients and break points.
constexpr double kA[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                         1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
constexpr double kB[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                         6.680131188771972e+01,  -1.328068155288572e+01};
constexpr double kC[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                         -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
constexpr double kD[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                         3.754408661907416e+00};
constexpr double kLowBreak = 0.02425;
constexpr double kHighBreak = 1.0 - kLowBreak;
constexpr double kSeriesHalleyLimit = 1e-6;
// 1/k!, k = 0..7: e^v to 5e-10 for 0 <= v < 1/4.
constexpr double kExpSeries[] = {1.0,      1.0,       1.0 / 2,   1.0 / 6,
                                 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040};

// The tail form at q = sqrt(-2 ln t), t the tail probability; both
// polynomials by Estrin's scheme (pairs of terms in q, then q^2 and q^4).
double acklamTail(double t) {
  const double q = std::sqrt(-2.0 * std::log(t));
  const double q2 = q * q;
  const double q4 = q2 * q2;
  const double numerator =
      (kC[0] * q + kC[1]) * q4 + ((kC[2] * q + kC[3]) * q2 + (kC[4] * q + kC[5]));
  const double denominator = kD[0] * q4 + ((kD[1] * q + kD[2]) * q2 + (kD[3] * q + 1.0));
  return numerator / denominator;
}

// Acklam's central form, for p from kLowBreak to kHighBreak: both quintics
// in r by Estrin's scheme, as in the tail (a shorter chain of dependent
// operations than Horner's rule).
inline double acklamCentral(double p) {
  const double q = p - 0.5;
  const double r = q * q;
  const double r2 = r * r;
  const double r4 = r2 * r2;
  const double numerator =
      (kA[0] * r + kA[1]) * r4 + ((kA[2] * r + kA[3]) * r2 + (kA[4] * r + kA[5]));
  const double denominator =
      (kB[0] * r + kB[1]) * r4 + ((kB[2] * r + kB[3]) * r2 + (kB[4] * r + 1.0));
  return numerator * q / denominator;
}

// One Halley step on the residual e = Phi(x) - p, formed without
// cancellation: from the tail erfc(|x|/sqrt 2)/2 below the median (not
// 1 - erf, which loses the lower tail) and from the exact 1 - p above it.
// The step u = e / phi(x) = e sqrt(2 pi) h takes h = e^(x^2/2) as a factor;
// m = |x| / sqrt 2.
//
// Near the median (m < 1/2) e is formed without h, which only scales the
// step: the step is about 1e-9 |x|, so h to 1e-9 (its series to the 7th
// power, m^2 < 1/4) gives the step to far below the last bit of x.
inline double halleyStepNearMedian(double x, double p, double m) {
  // Both residuals are formed and one chosen: a choice of two values, which
  // a loop over many numbers takes without a branch.
  const double tail = 0.5 * erfcNearZero(m);
  const double belowMedian = tail - p;
  const double aboveMedian = (1.0 - p) - tail;
  return (x <= 0.0 ? belowMedian : aboveMedian) * kSqrtTwoPi * polyEvalEstrin(kExpSeries, m * m);
}

// Off the median the tail is erfcScaled / (2 h): u is formed from the
// scaled tail and p h, h to full precision, with no division.
inline double halleyStepOffMedian(double x, double p, double m) {
  const double h = std::exp(m * m);
  const double scaledTail = 0.5 * erfcScaled(m);
  return (x <= 0.0 ? scaledTail - p * h : (1.0 - p) * h - scaledTail) * kSqrtTwoPi;
}

// The Halley correction u / (1 + w), w = x u / 2. The approximation is good
// to about 1e-9, so |w| is far below 1e-6, where u (1 - w + w^2) is the
// quotient to double precision without a division. Deep in the tails (p
// below about 1e-308) the step overflows; the approximation then stands
// alone (correction 0).
inline double halleyCorrection(double x, double u) {
  const double w = x * u / 2.0;
  const double series = u * (1.0 - w * (1.0 - w));
  const double quotient = u / (1.0 + w);
  const double correction = std::fabs(w) < kSeriesHalleyLimit ? series : quotient;
  return std::isfinite(correction) ? correction : 0.0;
}

// The numbers of one pass of the block quantile.
constexpr std::size_t kStepChunk = 256;
}  // namespace

EvalStatus NormalMath::cdf(double x, double* out) const {
  *out = cumulative != 0.0 ? normalCdf(x, mean, stdev) : normalPdf(x, mean, stdev);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

bool normalDrawable(double mean, double stdev) {
  if (stdev <= 0.0) return false;
  return !(std::fabs(mean + kDrawSpan * stdev) > kHuge ||
           std::fabs(mean - kDrawSpan * stdev) > kHuge);
}

NormalQuantileSteps normalInvAcklamSteps(double p) {
  if (!(p > 0.0 && p < 1.0)) {
    const double ends = p == 0.0   ? -std::numeric_limits<double>::infinity()
                        : p == 1.0 ? std::numeric_limits<double>::infinity()
                                   : std::numeric_limits<double>::quiet_NaN();
    return {ends, 0.0};
  }
  const double x = p < kLowBreak     ? acklamTail(p)
                   : p <= kHighBreak ? acklamCentral(p)
                                     : -acklamTail(1.0 - p);
  const double m = std::fabs(x) * kInvSqrt2;
  const double u = m < 0.5 ? halleyStepNearMedian(x, p, m) : halleyStepOffMedian(x, p, m);
  return {x, halleyCorrection(x, u)};
}

void normalInvAcklamSteps(std::span<const double> p, double* approximation, double* correction) {
  // A chunk's central approximations and steps near the median in one pass
  // without branches; a second gathers the places that take another step:
  // off the median, and outside the centre (the whole steps of one number).
  std::int32_t offMedian[kStepChunk];
  std::int32_t outside[kStepChunk];
  double steps[kStepChunk];
  for (std::size_t first = 0; first < p.size(); first += kStepChunk) {
    const std::size_t n = std::min(kStepChunk, p.size() - first);
    const double* q = p.data() + first;
    double* x = approximation + first;
    double* c = correction + first;
    std::int32_t offCount = 0;
    std::int32_t outsideCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double a = acklamCentral(q[i]);
      const double m = std::fabs(a) * kInvSqrt2;
      x[i] = a;
      // Off the median (taken again below) the step is formed at m = 0.
      steps[i] = halleyStepNearMedian(a, q[i], m < 0.5 ? m : 0.0);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const bool central = q[i] >= kLowBreak && q[i] <= kHighBreak;
      const bool near = std::fabs(x[i]) * kInvSqrt2 < 0.5;
      const auto at = static_cast<std::int32_t>(i);
      offMedian[offCount] = at;
      outside[outsideCount] = at;
      offCount += central && !near;
      outsideCount += !central;
    }
    for (std::int32_t k = 0; k < offCount; ++k) {
      const std::int32_t i = offMedian[k];
      steps[i] = halleyStepOffMedian(x[i], q[i], std::fabs(x[i]) * kInvSqrt2);
    }
    for (std::size_t i = 0; i < n; ++i) c[i] = halleyCorrection(x[i], steps[i]);
    for (std::int32_t k = 0; k < outsideCount; ++k) {
      const std::int32_t i = outside[k];
      const NormalQuantileSteps z = normalInvAcklamSteps(q[i]);
      x[i] = z.approximation;
      c[i] = z.correction;
    }
  }
}

double normalInvAcklam(double p) {
  const NormalQuantileSteps z = normalInvAcklamSteps(p);
  return z.approximation - z.correction;
}

}  // namespace kelvo
