// Debye's expansions (Abramowitz and Stegun 9.3.7 to 9.3.16) of J and Y of
// order nu in the powers u_k(p) / nu^k. Truncated after kDebyeTerms terms they
// hold to double precision wherever p^3 / nu <= kDebyeReach, that is wherever
// |nu^2 - x^2| >= (nu^2 / kDebyeReach)^(2/3); the band around x = nu where they
// do not (about 32 nu^(1/3) on each side) is crossed by the three-term
// recurrence in the order.

#include "kelvomod/functions/engineering/BesselLargeOrder.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvo {
namespace {

constexpr int kDebyeTerms = 10;
constexpr double kDebyeReach = 0.002;
// Beyond this argument x^2 would overflow.
constexpr double kDebyeHugeArgument = 1e150;
// Below these the differences s - atanh(s) and t - atan(t) are summed as
// series, which keeps their digits where the two terms nearly cancel.
constexpr double kDebyeDecaySeriesBelow = 0.9;
constexpr double kDebyePhaseSeriesBelow = 0.5;

// u_k(p) = p^k * U_k(p^2); row k holds the k + 1 coefficients of U_k, built
// by u_(k+1)(p) = p^2 (1 - p^2) u_k'(p) / 2 + 1/8 * integral_0^p (1 - 5t^2)
// u_k(t) dt.
using DebyePolynomials = std::array<std::vector<double>, kDebyeTerms + 1>;

DebyePolynomials makeDebyePolynomials() {
  DebyePolynomials rows;
  std::vector<double> u{1.0};  // coefficients of p^0, p^1, ... of u_k
  for (int k = 0; k <= kDebyeTerms; ++k) {
    for (int m = 0; m <= k; ++m) rows[k].push_back(u[k + 2 * m]);
    std::vector<double> next(u.size() + 3, 0.0);
    for (std::size_t j = 0; j < u.size(); ++j) {
      const double c = u[j];
      const double jd = static_cast<double>(j);
      next[j + 1] += 0.5 * jd * c + c / (8.0 * (jd + 1.0));
      next[j + 3] -= 0.5 * jd * c + 5.0 * c / (8.0 * (jd + 3.0));
    }
    u = std::move(next);
  }
  return rows;
}

const DebyePolynomials& debyePolynomials() {
  static const DebyePolynomials rows = makeDebyePolynomials();
  return rows;
}

// The terms u_k(p) / nu^k for a real p, or for p = i q the real numbers
// (-1)^floor(k/2) q^k U_k(-q^2) / nu^k (the even ones are u_k(i q) / nu^k,
// the odd ones -i u_k(i q) / nu^k).
std::array<double, kDebyeTerms + 1> debyeTerms(double nu, double p, bool imaginary) {
  const DebyePolynomials& rows = debyePolynomials();
  const double p2 = imaginary ? -p * p : p * p;
  std::array<double, kDebyeTerms + 1> terms{};
  double scale = 1.0;  // p^k / nu^k
  for (int k = 0; k <= kDebyeTerms; ++k) {
    double poly = 0.0;
    for (int m = k; m >= 0; --m) poly = poly * p2 + rows[k][m];
    const bool negate = imaginary && (k / 2) % 2 == 1;
    terms[k] = negate ? -scale * poly : scale * poly;
    scale *= p / nu;
  }
  return terms;
}

// Sum over k of sign^k * terms[k], for the parity `from` (0 even, 1 odd) or
// all terms (from < 0).
double debyeSum(const std::array<double, kDebyeTerms + 1>& terms, double sign, int from) {
  double sum = 0.0;
  for (int k = kDebyeTerms; k >= 0; --k) {
    if (from >= 0 && k % 2 != from) continue;
    sum += (k % 2 == 1 ? sign : 1.0) * terms[k];
  }
  return sum;
}

bool debyeHolds(double nu, double x) {
  const double reach = std::pow(nu * nu / kDebyeReach, 2.0 / 3.0);
  if (x >= kDebyeHugeArgument) return true;
  return std::fabs(nu - x) * (nu + x) >= reach;
}

// sqrt(|nu^2 - x^2|) without overflow.
double debyeRoot(double nu, double x) {
  if (x >= kDebyeHugeArgument) {
    const double r = nu / x;
    return x * std::sqrt((1.0 - r) * (1.0 + r));
  }
  return std::sqrt(std::fabs((nu - x) * (nu + x)));
}

// x < nu: w = sqrt(nu^2 - x^2) = nu tanh(alpha); returns
// nu (tanh(alpha) - alpha) with alpha = atanh(w / nu) = ln((nu + w) / x).
double debyeDecayExponent(double nu, double x, double w) {
  const double s = w / nu;
  if (s >= kDebyeDecaySeriesBelow) return w - nu * std::log((nu + w) / x);
  // s - atanh(s) = -(s^3/3 + s^5/5 + ...)
  double sum = 0.0;
  double power = s * s * s;
  for (int k = 3; power > 1e-18 * s * s * s; k += 2, power *= s * s) sum += power / k;
  return -nu * sum;
}

// x > nu: the phase xi = w - nu atan(w / nu) - pi/4 as (cos xi, sin xi),
// with w = sqrt(x^2 - nu^2). Far beyond the order, xi is written as
// x - (2 nu + 1) pi/4 + theta so that x keeps its exact reduction.
std::array<double, 2> debyePhase(double nu, double x, double w) {
  constexpr double kQuarterPi = std::numbers::pi / 4.0;
  if (x > 2.0 * nu) {
    const double theta = nu * std::asin(nu / x) - nu * (nu / (x + w));
    const double eighths = std::fmod(2.0 * nu + 1.0, 8.0);
    const double phi = theta - eighths * kQuarterPi;
    const double cx = std::cos(x), sx = std::sin(x), cp = std::cos(phi), sp = std::sin(phi);
    return {cx * cp - sx * sp, sx * cp + cx * sp};
  }
  const double t = w / nu;
  double xi;
  if (t < kDebyePhaseSeriesBelow) {
    // t - atan(t) = t^3/3 - t^5/5 + ...
    double sum = 0.0;
    double power = t * t * t;
    for (int k = 3; std::fabs(power) > 1e-18 * t * t * t; k += 2, power *= -t * t) sum += power / k;
    xi = nu * sum - kQuarterPi;
  } else {
    xi = w - nu * std::atan2(w, nu) - kQuarterPi;
  }
  return {std::cos(xi), std::sin(xi)};
}

struct DebyePair {
  double j;
  double y;
};

// J_n(x) and Y_n(x) where Debye's expansions hold.
DebyePair debyeBessel(double nu, double x) {
  const double w = debyeRoot(nu, x);
  if (x < nu) {
    const auto terms = debyeTerms(nu, nu / w, false);
    const double eta = debyeDecayExponent(nu, x, w);
    return {
        std::exp(eta - 0.5 * std::log(2.0 * std::numbers::pi * w)) * debyeSum(terms, 1.0, -1),
        -std::exp(-eta + 0.5 * std::log(2.0 / (std::numbers::pi * w))) * debyeSum(terms, -1.0, -1)};
  }
  const auto terms = debyeTerms(nu, nu / w, true);
  const double even = debyeSum(terms, 1.0, 0);
  const double odd = debyeSum(terms, 1.0, 1);
  const auto [c, s] = debyePhase(nu, x, w);
  const double amplitude = std::sqrt(2.0 / (std::numbers::pi * w));
  return {amplitude * (even * c + odd * s), amplitude * (even * s - odd * c)};
}

// The half-width of the band around x where Debye's expansions fail.
double debyeBandHalfWidth(double x) { return std::pow(x * x / kDebyeReach, 2.0 / 3.0) / (2.0 * x); }

}  // namespace

double besselJLargeOrder(int n, double x) {
  const double a = std::fabs(x);
  if (std::isnan(a)) return a;
  if (a == 0.0 || std::isinf(a)) return 0.0;
  double value;
  if (debyeHolds(n, a)) {
    value = debyeBessel(n, a).j;
  } else {
    // Downward from the first orders above the band: stable while J falls
    // with the order, neutral where it oscillates.
    double m = std::ceil(a + debyeBandHalfWidth(a));
    while (!debyeHolds(m, a)) m += 1.0 + std::ceil(1e-3 * (m - a));
    double above = debyeBessel(m + 1.0, a).j;
    value = debyeBessel(m, a).j;
    for (double k = m; k > n; k -= 1.0) {
      const double below = 2.0 * k / a * value - above;
      above = value;
      value = below;
    }
  }
  return (x < 0.0 && (n & 1)) ? -value : value;
}

double besselYLargeOrder(int n, double x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return 0.0;
  if (debyeHolds(n, x)) return debyeBessel(n, x).y;
  // Upward from the last orders below the band: Y dominates with growing
  // order, so the recurrence is stable. From order 1000 up the band lies
  // well above order 0.
  double m = std::floor(x - debyeBandHalfWidth(x)) - 1.0;
  while (!debyeHolds(m + 1.0, x)) m -= 1.0 + std::ceil(1e-3 * (x - m));
  double below = debyeBessel(m, x).y;
  double value = debyeBessel(m + 1.0, x).y;
  for (double k = m + 1.0; k < n && std::isfinite(value); k += 1.0) {
    const double above = 2.0 * k / x * value - below;
    below = value;
    value = above;
  }
  return value;
}

}  // namespace kelvo
