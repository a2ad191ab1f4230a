#pragma once
// The curvature class of an interval gradient (kind 11): the sign of its
// second derivative over the box of the decision variables, as far as a
// sign algebra carried along the operations can tell. The same codes give
// the sign of an interval.

#include "kelvomod/derivatives/interval/Interval.h"

#include <cstdint>

namespace kelvo {

class IntervalGradientValue;

struct CurvatureClass {
  static constexpr std::int32_t negative = 0;     // < 0: strictly concave; hi < 0
  static constexpr std::int32_t nonPositive = 1;  // <= 0: concave; hi <= 0
  static constexpr std::int32_t zero = 2;         // affine or constant; [0, 0]
  static constexpr std::int32_t nonNegative = 3;  // >= 0: convex; lo >= 0
  static constexpr std::int32_t positive = 4;     // > 0: strictly convex; lo > 0
  static constexpr std::int32_t unknown = 6;

  // The sign class of an interval (NaN bounds: unknown).
  static std::int32_t ofInterval(const Interval& x);
  // The sign class of a number.
  static std::int32_t ofNumber(double c) { return ofInterval(Interval::fromScalar(c)); }
  // The class of -f, f + g, f - g and of a product whose factors have the
  // classes a and b.
  static std::int32_t negate(std::int32_t a);
  static std::int32_t plus(std::int32_t a, std::int32_t b);
  static std::int32_t minus(std::int32_t a, std::int32_t b) { return plus(a, negate(b)); }
  static std::int32_t times(std::int32_t a, std::int32_t b);
  static std::int32_t timesInterval(std::int32_t a, const Interval& x) {
    return times(a, ofInterval(x));
  }
  static std::int32_t timesNumber(std::int32_t a, double c) { return times(a, ofNumber(c)); }
  // a times the sign class of 1 / x.
  static std::int32_t overInterval(std::int32_t a, const Interval& x);

  // The class of the outer product of u's gradient with itself: zero
  // without a partial other than [0, 0], positive with one, non-negative
  // with more.
  static std::int32_t gradientOuter(const IntervalGradientValue& u);
  // The class of the cross term of the gradients of u and v: unknown unless
  // every partial of either that differs from [0, 0] is at one index i, and
  // then the product of the classes of the two partials at i made
  // non-strict (zero when there is none).
  static std::int32_t crossTerm(const IntervalGradientValue& u, const IntervalGradientValue& v);
};

}  // namespace kelvo
