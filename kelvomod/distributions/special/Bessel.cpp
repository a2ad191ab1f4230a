/*
 * Evaluates modified Bessel functions of both kinds from polynomial fits at orders 0 and 1, with
 * one fit for small and one for large arguments. Higher orders come from three-term recurrences.
 * besselIn runs downward from arbitrary start values and fixes the scale with besselI0, once
 * besselOrderUnderflows has ruled out orders whose result would be 0. besselKn runs upward from
 * besselK0 and besselK1, whose small-argument forms in turn use besselI0 and besselI1.
 */
#include "kelvomod/distributions/special/Bessel.h"

#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {

namespace {

constexpr double kIBreak = 3.75;
constexpr double kKBreak = 2.0;

// Coefficients in ascending powers.
constexpr double kI0Small[] = {1.0,       3.5156229, 3.0899424, 1.2067492,
                               0.2659732, 0.0360768, 0.0045813};
constexpr double kI0Large[] = {0.39894228,  0.01328592, 0.00225319, -0.00157565, 0.00916281,
                               -0.02057706, 0.02635537, -0.01647633, 0.00392377};
constexpr double kI1Small[] = {0.5,        0.87890594, 0.51498869, 0.15084934,
                               0.02658733, 0.00301532, 0.00032411};
constexpr double kI1Large[] = {0.39894228, -0.03988024, -0.00362018, 0.00163801, -0.01031555,
                               0.02282967, -0.02895312, 0.01787654,  -0.00420059};
constexpr double kK0Small[] = {-0.57721566, 0.4227842, 0.23069756, 0.0348859,
                               0.00262698,  0.0001075, 0.0000074};
constexpr double kK0Large[] = {1.25331414, -0.07832358, 0.02189568, -0.01062446,
                               0.00587872, -0.0025154,  0.00053208};
constexpr double kK1Small[] = {1.0,         0.15443144,  -0.67278579, -0.18156897,
                               -0.01919402, -0.00110404, -0.00004686};
// The v^4 coefficient is 0.0078035 (five digits).
constexpr double kK1Large[] = {1.25331414, 0.23498619, -0.0365562, 0.01504268,
                               -0.0078035, 0.00325614, -0.00068245};

// N comes from the table itself, so the degree passed on always matches it: 7 coefficients give
// degree 6.
template <std::size_t N>
double series(const double (&c)[N], double t) {
  return polyEval(c, static_cast<int>(N) - 1, t);
}

constexpr double kRescaleAbove = 1e10;
// Below half the smallest positive double (e^-744.44) a value rounds to 0.
constexpr double kLogUnderflow = -745.2;
constexpr double kRescaleBy = 1e-10;

}  // namespace

double besselI0(double x) {
  const double a = std::fabs(x);
  if (a < kIBreak) {
    const double t = x / kIBreak;
    return series(kI0Small, t * t);
  }
  return std::exp(a) / std::sqrt(a) * series(kI0Large, kIBreak / a);
}

double besselI1(double x) {
  const double a = std::fabs(x);
  double v;
  if (a < kIBreak) {
    const double t = x / kIBreak;
    v = a * series(kI1Small, t * t);
  } else {
    v = std::exp(a) / std::sqrt(a) * series(kI1Large, kIBreak / a);
  }
  return x < 0.0 ? -v : v;
}

double besselIn(int n, double x) {
  if (n < 0) return std::numeric_limits<double>::quiet_NaN();
  // Zero must leave here, before 2 / |x| is formed.
  if (x == 0.0 || besselOrderUnderflows(n, x)) return 0.0;
  const double tox = 2.0 / std::fabs(x);
  double bi = 1.0;
  double bip = 0.0;
  double ans = 0.0;
  // Starts well above n so that the error of the arbitrary start values dies out on the way down:
  // n = 2 starts at 2 * (2 + 8) = 20. The 64-bit type keeps the doubling from overflowing for
  // large n.
  const std::int64_t start =
      2 * (static_cast<std::int64_t>(n) + static_cast<std::int64_t>(std::sqrt(40.0 * n)));
  for (std::int64_t j = start; j >= 1; --j) {
    const double bim = bip + static_cast<double>(j) * tox * bi;
    bip = bi;
    bi = bim;
    // The terms grow on the way down. All three shrink by the same factor, which leaves the ratio
    // ans / bi unchanged.
    if (std::fabs(bi) > kRescaleAbove) {
      ans *= kRescaleBy;
      bi *= kRescaleBy;
      bip *= kRescaleBy;
    }
    if (j == n) ans = bip;
  }
  // bi now holds the unscaled term of order 0, so besselI0(x) / bi brings ans to its true size.
  ans *= besselI0(x) / bi;
  return (x < 0.0 && (n & 1)) ? -ans : ans;
}

double besselK0(double x) {
  if (x <= kKBreak) {
    const double y = x * x / 4.0;
    return -std::log(x / 2.0) * besselI0(x) + series(kK0Small, y);
  }
  return std::exp(-x) / std::sqrt(x) * series(kK0Large, 2.0 / x);
}

double besselK1(double x) {
  if (x <= kKBreak) {
    const double y = x * x / 4.0;
    return std::log(x / 2.0) * besselI1(x) + series(kK1Small, y) / x;
  }
  return std::exp(-x) / std::sqrt(x) * series(kK1Large, 2.0 / x);
}

double besselKn(int n, double x) {
  const double tox = 2.0 / x;
  double km = besselK0(x);
  double k = besselK1(x);
  // Beyond x of about 745 both start terms underflow and so do all others.
  if (k == 0.0) return 0.0;
  // K grows with the order, which keeps the upward direction stable. n = 3 takes two steps: K2 =
  // K0 + (2/x) K1, then K3 = K1 + (4/x) K2.
  for (int j = 1; j < n; ++j) {
    const double kp = km + j * tox * k;
    km = k;
    k = kp;
    // The terms only grow: once infinite they stay so.
    if (std::isinf(k)) break;
  }
  return k;
}

bool besselOrderUnderflows(int n, double x) {
  const double a = std::fabs(x);
  if (n <= 0 || a == 0.0) return a == 0.0 && n > 0;
  // Worked in logarithms, as the power and the factorial could leave the range of double. For n =
  // 200, x = 1 it is about -138.6 - 863.2 = -1001.8, so true.
  const double bound =
      n * std::log(a / 2.0) - logGamma(n + 1.0) + a * a / (4.0 * (n + 1.0));
  return bound < kLogUnderflow;
}

}  // namespace kelvo
