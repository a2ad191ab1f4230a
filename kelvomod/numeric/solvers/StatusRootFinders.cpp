/*
 * Brackets and finds roots, and brackets minima, for objectives that report a status beside their
 * value. Each call of the objective is checked at once and a nonzero status ends the search, so
 * in- and out-parameters may then hold a partly advanced state, apart from the root, which is
 * written only at success.
 */
#include "kelvomod/numeric/solvers/StatusRootFinders.h"

#include <cmath>
#include <limits>
#include <utility>

namespace kelvo {
namespace {

// Zero and NaN have no strict sign, so an end exactly on the root does not count as lying on the
// same side.
bool sameStrictSign(double x, double y) { return (x > 0.0 && y > 0.0) || (x < 0.0 && y < 0.0); }

// Truncation toward zero into the 32-bit integer range.
double truncateToInt32(double u) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  // NaN has to be caught first, since fmax would turn it into the lower limit.
  if (std::isnan(u)) return 0.0;
  return std::trunc(std::fmin(hi, std::fmax(lo, u)));
}

}  // namespace

std::int32_t bracketRootCheck(double& lo, double& hi, void* context, StatusObjective f) {
  if (lo == hi) return -3;
  double f1, f2;
  if (std::int32_t s = f(context, lo, &f1)) return s;
  if (std::int32_t s = f(context, hi, &f2)) return s;
  for (int i = 0; i < 50; ++i) {
    if ((f1 <= 0.0 && f2 >= 0.0) || (f1 >= 0.0 && f2 <= 0.0)) return 0;
    // The end with the smaller |f| moves outward, hi on a tie: [0, 1] becomes [-1.6, 1] or [0,
    // 2.6].
    if (std::fabs(f2) > std::fabs(f1)) {
      lo += 1.6 * (lo - hi);
      if (std::int32_t s = f(context, lo, &f1)) return s;
    } else {
      hi += 1.6 * (hi - lo);
      if (std::int32_t s = f(context, hi, &f2)) return s;
    }
  }
  return -1;
}

std::int32_t solveBrentStatus(double a, double b, void* context, StatusObjective f, double target,
                              double& root) {
  double fa, fb;
  if (std::int32_t s = f(context, a, &fa)) return s;
  if (std::int32_t s = f(context, b, &fb)) return s;
  fa -= target;
  fb -= target;
  if (sameStrictSign(fa, fb)) return -3;
  // Starting c at b makes the first pass set it to a, unless fb is already 0, which ends the
  // search at once.
  double c = b, fc = fb;
  double d = 0.0, e = 0.0;
  for (int iteration = 0; iteration < 1000000; ++iteration) {
    if (sameStrictSign(fb, fc)) {
      c = a, fc = fa;
      d = e = b - a;
    }
    // Keeps b as the end with the smaller |f|, c as the opposite end of the bracket and a as the
    // earlier point.
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b, b = c, c = a;
      fa = fb, fb = fc, fc = fa;
    }
    const double tol1 = 6e-9 * std::fabs(b) + 1.5e-8;
    const double xm = (c - b) / 2.0;
    if (std::fabs(xm) <= tol1 || fb == 0.0) {
      root = b;
      return 0;
    }
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      // With only two distinct points a secant step is taken, with three an inverse quadratic one.
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2.0 * xm * s;
        q = 1.0 - s;
      } else {
        q = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * xm * q * (q - r) - (b - a) * (r - 1.0));
        q = (q - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      // The interpolated step must stay within three quarters of the way to c and below half the
      // step before last; otherwise bisection guarantees progress.
      if (2.0 * p < std::fmin(3.0 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b, fa = fb;
    // Moves by at least tol1 towards c, so b cannot stall beside the root.
    b += std::fabs(d) > tol1 ? d : (xm > 0.0 ? tol1 : -tol1);
    if (std::int32_t s = f(context, b, &fb)) return s;
    fb -= target;
  }
  return -1;
}

std::int32_t bracketMinimumStatus(double& a, double& b, double& c, double& fa, double& fb,
                                  double& fc, void* context, StatusObjective f, int integerMode) {
  if (integerMode && (a != std::floor(a) || b != std::floor(b))) return -2;
  const double g = integerMode ? 1.0 : 1.618034;
  if (std::int32_t s = f(context, a, &fa)) return s;
  if (std::int32_t s = f(context, b, &fb)) return s;
  // After the swap f does not rise from a to b, so the search may run leftwards and end with a >
  // c.
  if (fb > fa) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  // In integer mode the factor 1 keeps c whole: a = 0 and b = 1 give c = 2.
  c = b + g * (b - a);
  if (std::int32_t s = f(context, c, &fc)) return s;
  int iterations = 0;
  while (fb > fc) {
    if (++iterations > 100) return -1;
    const double r = (b - a) * (fb - fc);
    const double q = (b - c) * (fb - fa);
    // The floor of 1e-20 avoids a division by 0 when the three points lie on a line.
    const double denominator = 2.0 * std::copysign(std::fmax(std::fabs(q - r), 1e-20), q - r);
    // For (x - 3)^2 at 0, 1, 2, r = 3 and q = 5 give u = 1 + 8 / 4 = 3.
    double u = b - ((b - c) * q - (b - a) * r) / denominator;
    if (integerMode) u = truncateToInt32(u);
    const double ulim = b + 100.0 * (c - b);
    double fu;
    if ((b - u) * (u - c) > 0.0) {
      if (std::int32_t s = f(context, u, &fu)) return s;
      // A minimum lies between b and c, so b, u, c is the bracket; if u is instead higher than b,
      // a, b, u is.
      if (fu < fc) {
        a = b, b = u;
        fa = fb, fb = fu;
        return 0;
      }
      if (fu > fb) {
        c = u, fc = fu;
        return 0;
      }
      u = c + g * (c - b);
      if (std::int32_t s = f(context, u, &fu)) return s;
    } else if ((c - u) * (u - ulim) > 0.0) {
      if (std::int32_t s = f(context, u, &fu)) return s;
      // Still falling at u, so the triple shifts and one more point is tried. In the example above
      // b = 2, c = 3 and u = 4, and the shift below ends with 2, 3, 4.
      if (fu < fc) {
        b = c, c = u;
        u = c + g * (c - b);
        fb = fc, fc = fu;
        if (std::int32_t s = f(context, u, &fu)) return s;
      }
    } else if ((u - ulim) * (ulim - c) >= 0.0) {
      u = ulim;
      if (std::int32_t s = f(context, u, &fu)) return s;
    } else {
      u = c + g * (c - b);
      if (std::int32_t s = f(context, u, &fu)) return s;
    }
    a = b, b = c, c = u;
    fa = fb, fb = fc, fc = fu;
  }
  return 0;
}

}  // namespace kelvo
