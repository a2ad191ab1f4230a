// The CEILING, FLOOR and ROUND families over an interval: each bound is
// rounded by the scalar rule, in round-to-nearest. CEILING and FLOOR first
// narrow their argument to the side of 0 that the sign of the significance
// allows.
#include "kelvomod/derivatives/interval/Interval.h"

#include <cmath>

namespace kelvo {
namespace {

// v / step split into its integral part (toward zero) and its fraction.
struct QuotientParts {
  double whole;
  double fraction;
};
QuotientParts quotientParts(double v, double step) {
  QuotientParts parts{};
  parts.fraction = std::modf(v / step, &parts.whole);
  return parts;
}

// Each bound of x mapped by rule.
template <class Rule>
Interval boundwise(const Interval& x, Rule rule) {
  return {rule(x.lo), rule(x.hi)};
}

// The narrowing of CEILING and FLOOR: the NaN interval for an argument
// wholly on the wrong side of 0, otherwise the bound across 0 set to 0.
void narrowToSignificanceSide(Interval& x, double s) {
  if (s > 0) {
    if (x.hi < 0) x = Interval::nanInterval();
    if (Interval::contains(x, 0)) x.lo = 0;
  } else if (s < 0) {
    if (x.lo > 0) x = Interval::nanInterval();
    if (Interval::contains(x, 0)) x.hi = 0;
  }
}

// CEILING (up) or FLOOR with the significance s as it stands.
Interval significanceMultiple(Interval& x, double s, bool up) {
  narrowToSignificanceSide(x, s);
  if (s == 0) return up ? Interval{0, 0} : Interval::nanInterval();
  return boundwise(x, [&](double v) {
    const QuotientParts q = quotientParts(v, s);
    if (q.fraction == 0) return v;
    return (up ? q.whole + 1 : q.whole) * s;
  });
}

// The .MATH and .PRECISE forms with m = |s|: a bound with a fraction moves
// by the whole steps given for a positive and for a non-positive bound.
Interval magnitudeMultiple(const Interval& x, double s, bool up, double positiveShift,
                           double nonPositiveShift) {
  const double m = std::fabs(s);
  if (m == 0) return up ? Interval{0, 0} : Interval::nanInterval();
  return boundwise(x, [&](double v) {
    const QuotientParts q = quotientParts(v, m);
    if (q.fraction == 0) return v;
    return (q.whole + (v > 0 ? positiveShift : nonPositiveShift)) * m;
  });
}

double wholePowerOfTen(double digits) { return std::pow(10.0, std::trunc(digits)); }

}  // namespace

Interval Interval::ceiling(Interval& x, double s) { return significanceMultiple(x, s, true); }

Interval Interval::floor(Interval& x, double s) { return significanceMultiple(x, s, false); }

Interval Interval::ceilingMath(const Interval& x, double s, double mode) {
  return magnitudeMultiple(x, s, true, 1, mode == 0 ? 0 : -1);
}

Interval Interval::ceilingPrecise(const Interval& x, double s) {
  return magnitudeMultiple(x, s, true, 1, 0);
}

Interval Interval::floorMath(const Interval& x, double s, double mode) {
  return magnitudeMultiple(x, s, false, 0, mode == 0 ? -1 : 0);
}

Interval Interval::floorPrecise(const Interval& x, double s) {
  return magnitudeMultiple(x, s, false, 0, -1);
}

Interval Interval::round(const Interval& x, double digits) {
  const double p = wholePowerOfTen(std::fabs(digits));
  return boundwise(x, [&](double v) {
    const double y = digits >= 0 ? v * p : v / p;
    double t = 0;
    const double f = std::modf(y, &t);
    if (f == 0) return v;
    if (std::fabs(f) >= 0.5) t = y >= 0 ? t + 1 : -(std::fabs(t) + 1);
    return digits >= 0 ? t / p : t * p;
  });
}

Interval Interval::roundDown(const Interval& x, double digits) {
  const double p = wholePowerOfTen(digits);
  return boundwise(x, [&](double v) { return std::trunc(v * p) / p; });
}

Interval Interval::roundUp(const Interval& x, double digits) {
  const double p = wholePowerOfTen(digits);
  return boundwise(x, [&](double v) {
    double t = 0;
    const double f = std::modf(v * p, &t);
    if (f == 0) return v;
    return (f > 0 ? 1.0 : -1.0) * (std::fabs(t) + 1) / p;
  });
}

}  // namespace kelvo
