/*
 * Computes with intervals held as a lower and an upper bound. Most arithmetic hands roundedOutward
 * one lambda for each bound, while powers with a real exponent take library results and move them
 * outward by a few units in the last place. Cases without usable bounds return early: the whole
 * line for opposing infinities or a divisor that contains 0, NaN bounds for powers that are
 * undefined or not finite at a corner. The operations rely on lo <= hi; fromBounds is the one that
 * sorts its arguments.
 */
#include "kelvomod/derivatives/interval/Interval.h"

#include "kelvomod/derivatives/interval/OutwardRounding.h"
#include "kelvomod/runtime/PayloadCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

using platform::os::opaqueDouble;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The relative widening of an integer power's bounds: a little above 2^-26.
constexpr double kIntegerPowerWidening = 1.4901161193848e-8;
// A library bound moves outward by this many units in the last place.
constexpr int kLibraryUlps = 4;

// u × v, with 0 whenever a factor is 0 (so that 0 × ∞ gives 0).
double zeroSafeProduct(double u, double v) {
  // Plain floating-point arithmetic makes 0 × ∞ NaN; with this test [0, 0] × [1, ∞] keeps 0 as its
  // upper bound.
  return u == 0 || v == 0 ? 0.0 : opaqueDouble(u) * opaqueDouble(v);
}

// Where an interval lies: wholly at or above 0, wholly at or below 0, or on
// both sides.
enum Side { nonNegative = 0, nonPositive = 1, straddling = 2 };
Side sideOfZero(const Interval& x) {
  // The order of the tests puts [0, 0] with the nonNegative intervals. NaN bounds fail both tests
  // and count as straddling.
  return x.lo >= 0 ? nonNegative : x.hi <= 0 ? nonPositive : straddling;
}

// The bounds of x and y whose product gives the lower and the upper bound
// of x × y, by the sides of x and y (both straddling is handled apart).
struct ProductCorners {
  double Interval::*xForLo;
  double Interval::*yForLo;
  double Interval::*xForHi;
  double Interval::*yForHi;
};
constexpr double Interval::*kLo = &Interval::lo;
constexpr double Interval::*kHi = &Interval::hi;
// Rows go by the side of x, columns by the side of y. For [2, 3] × [-5, -4], row 0 and column 1
// pick 3 × -5 = -15 and 2 × -4 = -8. The last entry holds null member pointers, so mul must handle
// two straddling operands before it looks here.
constexpr ProductCorners kProductCorners[3][3] = {
    {{kLo, kLo, kHi, kHi}, {kHi, kLo, kLo, kHi}, {kHi, kLo, kHi, kHi}},
    {{kLo, kHi, kHi, kLo}, {kHi, kHi, kLo, kLo}, {kLo, kHi, kLo, kLo}},
    {{kLo, kHi, kHi, kHi}, {kHi, kLo, kLo, kLo}, {}},
};

// std::isfinite is overloaded and cannot be passed to std::all_of by name; this function can.
bool powerIsFinite(double p) { return std::isfinite(p); }

// [min(p, q), max(p, q)] of two library powers, moved outward.
Interval libraryHull(double p, double q) {
  return {libraryLowerBound(std::min(p, q)), libraryUpperBound(std::max(p, q))};
}

double movedByUlps(double x, double toward) {
  // From 1.0 upward the four steps add 2^-50 in all. A bound already at the infinity it moves
  // toward stays there.
  for (int i = 0; i < kLibraryUlps; ++i) x = std::nextafter(x, toward);
  return x;
}

}  // namespace

double libraryLowerBound(double x) { return movedByUlps(x, -kInfinity); }
double libraryUpperBound(double x) { return movedByUlps(x, kInfinity); }

void Interval::copyInto(Value& target) const { copyPayloadInto(*this, kind::interval, target); }

Interval Interval::fromBounds(double a, double b) {
  return b < a ? Interval{b, a} : Interval{a, b};
}

Interval Interval::wholeLine() { return {-kInfinity, kInfinity}; }

Interval Interval::nanInterval() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {nan, nan};
}

bool Interval::intersects(const Interval& x, const Interval& y) {
  // The last test catches x lying wholly inside y, as [2, 3] in [1, 5], where neither end of y is
  // in x.
  return contains(x, y.lo) || contains(x, y.hi) || contains(y, x.lo);
}

Interval Interval::add(const Interval& x, const Interval& y) {
  // Opposite infinities in the same bound would add up to NaN, so the sum widens to the whole line
  // instead.
  if ((x.lo == -kInfinity && y.lo == kInfinity) || (x.lo == kInfinity && y.lo == -kInfinity) ||
      (x.hi == -kInfinity && y.hi == kInfinity) || (x.hi == kInfinity && y.hi == -kInfinity))
    return wholeLine();
  return roundedOutward([&] { return opaqueDouble(x.lo) + opaqueDouble(y.lo); },
                        [&] { return opaqueDouble(x.hi) + opaqueDouble(y.hi); });
}

Interval Interval::addScalar(const Interval& x, double c) {
  return roundedOutward([&] { return opaqueDouble(x.lo) + opaqueDouble(c); },
                        [&] { return opaqueDouble(x.hi) + opaqueDouble(c); });
}

Interval Interval::sub(const Interval& x, const Interval& y) {
  // Each bound of x meets the opposite bound of y, as in [1, 2] - [5, 7] = [-6, -3], so here equal
  // infinities across the ends are the ones that would give NaN.
  if ((x.lo == -kInfinity && y.hi == -kInfinity) || (x.lo == kInfinity && y.hi == kInfinity) ||
      (x.hi == -kInfinity && y.lo == -kInfinity) || (x.hi == kInfinity && y.lo == kInfinity))
    return wholeLine();
  return roundedOutward([&] { return opaqueDouble(x.lo) - opaqueDouble(y.hi); },
                        [&] { return opaqueDouble(x.hi) - opaqueDouble(y.lo); });
}

Interval Interval::scalarSub(double c, const Interval& x) {
  return roundedOutward([&] { return opaqueDouble(c) - opaqueDouble(x.hi); },
                        [&] { return opaqueDouble(c) - opaqueDouble(x.lo); });
}

Interval Interval::subScalar(const Interval& x, double c) {
  return roundedOutward([&] { return opaqueDouble(x.lo) - opaqueDouble(c); },
                        [&] { return opaqueDouble(x.hi) - opaqueDouble(c); });
}

// Changing the sign is exact, so no rounding is needed; the ends swap to keep lo <= hi.
Interval Interval::negate(const Interval& x) { return {-x.hi, -x.lo}; }

Interval Interval::mul(const Interval& x, const Interval& y) {
  const Side sx = sideOfZero(x);
  const Side sy = sideOfZero(y);
  // With both on two sides of 0, either cross product may be the lowest and either like product
  // the highest: [-2, 3] × [-4, 5] takes min(-10, -12) and max(8, 15), giving [-12, 15].
  if (sx == straddling && sy == straddling)
    return roundedOutward(
        [&] { return std::min(zeroSafeProduct(x.lo, y.hi), zeroSafeProduct(x.hi, y.lo)); },
        [&] { return std::max(zeroSafeProduct(x.lo, y.lo), zeroSafeProduct(x.hi, y.hi)); });
  const ProductCorners& c = kProductCorners[sx][sy];
  return roundedOutward([&] { return zeroSafeProduct(x.*c.xForLo, y.*c.yForLo); },
                        [&] { return zeroSafeProduct(x.*c.xForHi, y.*c.yForHi); });
}

Interval Interval::scalarMul(double c, const Interval& x) {
  // Returned exactly, and before an infinite bound could turn 0 × ∞ into NaN.
  if (c == 0) return {0, 0};
  const bool positive = c > 0;
  return roundedOutward([&] { return opaqueDouble(c) * opaqueDouble(positive ? x.lo : x.hi); },
                        [&] { return opaqueDouble(c) * opaqueDouble(positive ? x.hi : x.lo); });
}

Interval Interval::div(const Interval& x, const Interval& y) {
  // A divisor that only touches 0 at one end, such as [0, 4], counts too. Past this test both
  // bounds of y have the same sign, so 1/y falls steadily and [2, 4] gives [0.25, 0.5].
  if (y.lo <= 0 && y.hi >= 0) return wholeLine();
  const Interval reciprocal = roundedOutward([&] { return 1.0 / opaqueDouble(y.hi); },
                                             [&] { return 1.0 / opaqueDouble(y.lo); });
  return mul(x, reciprocal);
}

Interval Interval::scalarDiv(double c, const Interval& x) {
  // Tested before c is looked at, so even c = 0 gives the whole line here. Otherwise scalarMul
  // deals with the sign of c.
  if (x.lo <= 0 && x.hi >= 0) return wholeLine();
  const Interval r = roundedOutward([&] { return 1.0 / opaqueDouble(x.hi); },
                                    [&] { return 1.0 / opaqueDouble(x.lo); });
  return scalarMul(c, r);
}

Interval Interval::divScalar(const Interval& x, double c) {
  if (c == 0) return wholeLine();
  // A negative divisor swaps the ends: [2, 6] / -2 gives [-3, -1].
  const bool positive = c > 0;
  return roundedOutward([&] { return opaqueDouble(positive ? x.lo : x.hi) / opaqueDouble(c); },
                        [&] { return opaqueDouble(positive ? x.hi : x.lo) / opaqueDouble(c); });
}

Interval Interval::max(const Interval& x, const Interval& y) {
  // The bounds are picked, not computed, so nothing is rounded: [1, 5] and [3, 4] give [3, 5].
  return {std::max(x.lo, y.lo), std::max(x.hi, y.hi)};
}

Interval Interval::scalarMax(double c, const Interval& x) {
  return {std::max(c, x.lo), std::max(c, x.hi)};
}

Interval Interval::min(const Interval& x, const Interval& y) {
  return {std::min(x.lo, y.lo), std::min(x.hi, y.hi)};
}

Interval Interval::scalarMin(double c, const Interval& x) {
  return {std::min(c, x.lo), std::min(c, x.hi)};
}

Interval Interval::abs(const Interval& x) {
  // The least absolute value is 0 when x has values on both sides: [-3, 2] gives [0, 3].
  const double lo = x.lo >= 0 ? x.lo : x.hi <= 0 ? -x.hi : 0.0;
  return {lo, std::max(std::fabs(x.lo), std::fabs(x.hi))};
}

Interval Interval::sign(const Interval& x) {
  if (x.hi < 0) return {-1, -1};
  if (x.lo > 0) return {1, 1};
  if (x.lo == 0 && x.hi == 0) return {0, 0};
  // Also reached when 0 is only an end of x, so [0, 5] gives [-1, 1].
  return {-1, 1};
}

// Both factors are the same number, which mul cannot know: mul would give [-6, 9] for [-2, 3]
// times itself, while this gives [0, 9] before rounding.
Interval Interval::square(const Interval& x) {
  const bool straddles = x.lo <= 0 && 0 <= x.hi;
  const double nearest = x.lo >= 0 ? x.lo : -x.hi;
  const double farthest = std::max(std::fabs(x.lo), std::fabs(x.hi));
  return roundedOutward(
      [&] { return straddles ? 0.0 : opaqueDouble(nearest) * opaqueDouble(nearest); },
      [&] { return opaqueDouble(farthest) * opaqueDouble(farthest); });
}

Interval Interval::powInt(const Interval& x, int n) {
  if (n == 0) return {1, 1};
  const bool straddles = x.lo <= 0 && 0 <= x.hi;
  if (n < 0 && straddles) return nanInterval();
  const double e = n;
  const bool odd = n % 2 != 0;
  Interval r;
  // An even power over an interval containing 0 has its minimum inside, not at an end: [-2, 3]
  // squared starts at 0 and ends at 9, from the bound farthest from 0.
  if (n > 0 && !odd && straddles) {
    const double farthest = std::max(std::fabs(x.lo), std::fabs(x.hi));
    r = roundedOutward([] { return 0.0; },
                       [&] { return std::pow(opaqueDouble(farthest), opaqueDouble(e)); });
  } else {
    // The power is monotonic over x in the remaining cases, and this finds its direction. [-3, -2]
    // squared is decreasing, so -2 gives the lower bound 4 and -3 the upper bound 9; with n = -2,
    // negative x is increasing.
    const bool increasing = n > 0 ? (x.lo > 0 || odd) : (x.hi < 0 && !odd);
    const double first = increasing ? x.lo : x.hi;
    const double last = increasing ? x.hi : x.lo;
    r = roundedOutward([&] { return std::pow(opaqueDouble(first), opaqueDouble(e)); },
                       [&] { return std::pow(opaqueDouble(last), opaqueDouble(e)); });
  }
  // Scaling by the absolute value moves each bound outward whatever its sign. A bound of 9 moves
  // by about 1.3e-7, and 0 does not move.
  return {r.lo - std::fabs(r.lo) * kIntegerPowerWidening,
          r.hi + std::fabs(r.hi) * kIntegerPowerWidening};
}

Interval Interval::powScalar(const Interval& x, double c) {
  const bool straddles = x.lo <= 0 && x.hi >= 0;
  if (c < 0 && straddles) return nanInterval();
  const double p = std::pow(x.lo, c);
  const double q = std::pow(x.hi, c);
  // Also catches a negative bound with a fractional exponent, for which std::pow gives NaN.
  if (!powerIsFinite(p) || !powerIsFinite(q)) return nanInterval();
  Interval r = libraryHull(p, q);
  // The ends alone miss the minimum at 0: [-2, 3] with c = 2 gives 4 and 9, and the lower bound
  // must drop to 0. With c = 3 it is already about -8 and stays.
  if (straddles) r.lo = std::min(r.lo, 0.0);
  return r;
}

Interval Interval::pow(const Interval& x, const Interval& y) {
  const bool straddles = x.lo <= 0 && x.hi >= 0;
  if (y.lo < 0 && straddles) return nanInterval();
  // The extremes are sought among the four corners: [2, 3] to the power [-1, 2] gives 0.5, 4, 1/3
  // and 9, hence about [1/3, 9].
  const double corners[4] = {std::pow(x.lo, y.lo), std::pow(x.lo, y.hi), std::pow(x.hi, y.lo),
                             std::pow(x.hi, y.hi)};
  if (!std::all_of(corners, corners + 4, powerIsFinite)) return nanInterval();
  const auto [least, greatest] = std::minmax_element(corners, corners + 4);
  Interval r = libraryHull(*least, *greatest);
  if (straddles) r.lo = std::min(r.lo, 0.0);
  return r;
}

Interval Interval::scalarPow(double c, const Interval& x) {
  if ((x.lo < 0 && c <= 0) || (x.lo > 0 && c < 0)) return nanInterval();
  const double p = std::pow(c, x.lo);
  const double q = std::pow(c, x.hi);
  if (!powerIsFinite(p) || !powerIsFinite(q)) return nanInterval();
  // The hull sorts the two powers, since a base between 0 and 1 falls as the exponent grows: 0.5
  // to the power [1, 2] gives 0.5, then 0.25.
  return libraryHull(p, q);
}

// Gives 1 / (2w), so [1, 4] becomes about [1/8, 1/2]. A lower bound of exactly 0 is raised to
// kNearZeroBound, because scalarDiv would otherwise answer with the whole line; the upper bound is
// raised with it if needed to keep the ends in order. A w with 0 strictly inside still gives the
// whole line.
Interval halfReciprocalAboveZero(const Interval& w) {
  Interval t = Interval::copy(w);
  if (t.lo == 0) {
    t.lo = kNearZeroBound;
    if (t.hi < kNearZeroBound) t.hi = kNearZeroBound;
  }
  return Interval::scalarDiv(1, Interval::scalarMul(2, t));
}

}  // namespace kelvo
