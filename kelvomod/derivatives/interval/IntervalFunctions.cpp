// The elementary functions over an interval. Each bound is the library
// function at a bound of the argument, moved outward by four units in the
// last place (the library errs by up to two), and clamped to the function's
// range. COS, SIN and TAN find the extremes and poles inside the argument
// with π split in two doubles, so that they stay enclosures for large
// arguments; where the multiples of π can no longer be told apart the
// result is [-1, 1] (TAN: the whole line).
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/interval/OutwardRounding.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// π = kPiHigh + kPiLow to about 107 bits.
constexpr double kPiHigh = 3.141592653589793116;
constexpr double kPiLow = 1.2246467991473532e-16;
// Beyond this magnitude a half multiple of π is no longer told apart.
constexpr double kTrigReducibleLimit = 0x1p50;
// The lower bound LN puts in place of one at or below 0.
constexpr double kLogarithmFloor = 2.2204460492503e-16;

// Whether some point (m + shift)·π with a whole m of the given parity (0
// even, 1 odd, -1 either) lies in [lo, hi]. The point's distance from each
// bound is taken with the product t·π split exactly in two (fma), so that
// it holds for bounds far from 0; a point within rounding of a bound
// counts as inside, which only widens the result.
bool holdsPiMultiple(double lo, double hi, double shift, int parity) {
  const double first = std::floor(lo / kPiHigh - shift) - 1;
  const double last = std::ceil(hi / kPiHigh - shift) + 1;
  for (double m = first; m <= last; ++m) {
    const int mParity = std::fmod(m, 2.0) == 0 ? 0 : 1;
    if (parity >= 0 && mParity != parity) continue;
    const double t = m + shift;
    const double head = t * kPiHigh;
    const double tail = std::fma(t, kPiHigh, -head) + t * kPiLow;
    const double aboveLo = (head - lo) + tail;
    const double belowHi = (hi - head) - tail;
    const auto slack = [](double d) { return std::fabs(d) * 0x1p-50 + 0x1p-1000; };
    if (aboveLo >= -slack(aboveLo) && belowHi >= -slack(belowHi)) return true;
  }
  return false;
}

bool hasNanBound(const Interval& x) { return std::isnan(x.lo) || std::isnan(x.hi); }

bool beyondTrigReduction(const Interval& x) {
  return std::max(std::fabs(x.lo), std::fabs(x.hi)) >= kTrigReducibleLimit;
}

// The enclosure of a function of period 2π with its maximum 1 at
// (2k + shift)·π and its minimum −1 at (2k + 1 + shift)·π: COS (shift 0)
// and SIN (shift 1/2).
Interval periodicEnclosure(const Interval& x, double (*f)(double), double shift) {
  if (hasNanBound(x)) return Interval::nanInterval();
  if (!(x.hi - x.lo < 2 * kPiHigh) || beyondTrigReduction(x)) return {-1, 1};
  const double a = f(x.lo);
  const double b = f(x.hi);
  const double hi = holdsPiMultiple(x.lo, x.hi, shift, 0)
                        ? 1.0
                        : std::min(1.0, libraryUpperBound(std::max(a, b)));
  const double lo = holdsPiMultiple(x.lo, x.hi, shift, 1)
                        ? -1.0
                        : std::max(-1.0, libraryLowerBound(std::min(a, b)));
  return {lo, hi};
}

// [f(lo), f(hi)] of an increasing library function, moved outward.
Interval increasingImage(const Interval& x, double (*f)(double)) {
  return {libraryLowerBound(f(x.lo)), libraryUpperBound(f(x.hi))};
}

// The domain step of ACOS and ASIN: false (x unchanged) when x has no point
// in [-1, 1]; otherwise x narrowed to it.
bool narrowToUnitRange(Interval& x) {
  const bool meets = Interval::contains(x, -1) || Interval::contains(x, 1) ||
                     (-1 <= x.lo && x.lo <= 1);
  if (!meets) return false;
  x = Interval{std::max(x.lo, -1.0), std::min(x.hi, 1.0)};
  return true;
}

double cosOf(double v) { return std::cos(v); }
double sinOf(double v) { return std::sin(v); }
double tanOf(double v) { return std::tan(v); }
double atanOf(double v) { return std::atan(v); }
double asinOf(double v) { return std::asin(v); }
double sinhOf(double v) { return std::sinh(v); }
double logOf(double v) { return std::log(v); }

}  // namespace

Interval Interval::acos(Interval& x) {
  if (!narrowToUnitRange(x)) return nanInterval();
  return {std::max(0.0, libraryLowerBound(std::acos(x.hi))), libraryUpperBound(std::acos(x.lo))};
}

Interval Interval::asin(Interval& x) {
  if (!narrowToUnitRange(x)) return nanInterval();
  return increasingImage(x, asinOf);
}

Interval Interval::atan(const Interval& x) { return increasingImage(x, atanOf); }

Interval Interval::cos(const Interval& x) { return periodicEnclosure(x, cosOf, 0); }

Interval Interval::sin(const Interval& x) { return periodicEnclosure(x, sinOf, 0.5); }

Interval Interval::tan(const Interval& x) {
  if (hasNanBound(x)) return nanInterval();
  if (!(x.hi - x.lo < kPiHigh) || beyondTrigReduction(x) || holdsPiMultiple(x.lo, x.hi, 0.5, -1))
    return wholeLine();
  return increasingImage(x, tanOf);
}

Interval Interval::cosh(const Interval& x) {
  const double a = std::cosh(x.lo);
  const double b = std::cosh(x.hi);
  const double lo = contains(x, 0) ? 1.0 : std::max(1.0, libraryLowerBound(std::min(a, b)));
  return {lo, libraryUpperBound(std::max(a, b))};
}

Interval Interval::sinh(const Interval& x) { return increasingImage(x, sinhOf); }

Interval Interval::tanh(const Interval& x) {
  return {std::max(-1.0, libraryLowerBound(std::tanh(x.lo))),
          std::min(1.0, libraryUpperBound(std::tanh(x.hi)))};
}

Interval Interval::exp(const Interval& x) {
  return {std::max(0.0, libraryLowerBound(std::exp(x.lo))), libraryUpperBound(std::exp(x.hi))};
}

Interval Interval::ln(Interval& x) {
  if (x.hi <= 0) return nanInterval();
  if (x.lo <= 0) x.lo = kLogarithmFloor;
  return increasingImage(x, logOf);
}

Interval Interval::sqrt(Interval& x) {
  if (x.hi < 0) return nanInterval();
  if (x.lo < 0) x.lo = 0;
  return roundedOutward([&] { return std::sqrt(platform::os::opaqueDouble(x.lo)); },
                        [&] { return std::sqrt(platform::os::opaqueDouble(x.hi)); });
}

}  // namespace kelvo
