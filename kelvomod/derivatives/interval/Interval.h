#pragma once
// The closed interval [lo, hi]: the payload of kind 15 (a formula's value
// enclosed over the ranges of its decision variables), the value part and
// the element of the interval derivative payloads.
//
// The arithmetic rounds outward: a lower bound is computed rounding toward
// minus infinity, an upper bound toward plus infinity, and every operation
// leaves the thread rounding to nearest, whatever it found. A bound taken
// from a library function (which may err by up to two units in the last
// place) is moved outward by four units. Domain failures give the NaN
// interval (both bounds NaN); a division by an interval containing 0 gives
// the whole line. No operation reports an error or allocates.

#include "kelvomod/runtime/ValuePayload.h"

namespace kelvo {

// The lower bound that stands for 0 where an interval bound must stay
// positive (a derivative factor divides by it).
inline constexpr double kNearZeroBound = 2.2204460492503e-16;

class Interval : public ValuePayload {
 public:
  Interval() = default;
  Interval(double low, double high) : lo(low), hi(high) {}

  // --- Construction and tests ----------------------------------------------
  static Interval fromScalar(double c) { return {c, c}; }
  // [b, a] when b < a, else [a, b].
  static Interval fromBounds(double a, double b);
  [[nodiscard]] static Interval copy(const Interval& x) { return {x.lo, x.hi}; }
  static Interval wholeLine();
  static Interval nanInterval();
  static bool equalsPoint(const Interval& x, double c) { return x.lo == c && x.hi == c; }
  static bool differsFromPoint(const Interval& x, double c) { return !equalsPoint(x, c); }
  static bool contains(const Interval& x, double c) { return x.lo <= c && c <= x.hi; }
  static bool intersects(const Interval& x, const Interval& y);
  // The order tests hold for every point of x.
  static bool isBelowScalar(const Interval& x, double c) { return c > x.hi; }
  static bool isBelowOrAtScalar(const Interval& x, double c) { return c >= x.hi; }
  static bool loAbove(const Interval& x, double c) { return x.lo > c; }
  static bool loAtOrAbove(const Interval& x, double c) { return x.lo >= c; }
  static bool isAbove(const Interval& x, const Interval& y) { return x.lo > y.hi; }

  // --- Arithmetic, rounded outward -------------------------------------------
  static Interval add(const Interval& x, const Interval& y);
  static void addAssign(Interval& x, const Interval& y) { x.assign(add(x, y)); }
  static Interval scalarAdd(double c, const Interval& x) { return addScalar(x, c); }
  static Interval addScalar(const Interval& x, double c);
  static Interval sub(const Interval& x, const Interval& y);
  static void subAssign(Interval& x, const Interval& y) { x.assign(sub(x, y)); }
  static Interval scalarSub(double c, const Interval& x);
  static Interval subScalar(const Interval& x, double c);
  static Interval negate(const Interval& x);
  static Interval mul(const Interval& x, const Interval& y);
  static Interval scalarMul(double c, const Interval& x);
  static Interval mulScalar(const Interval& x, double c) { return scalarMul(c, x); }
  static Interval div(const Interval& x, const Interval& y);
  static Interval scalarDiv(double c, const Interval& x);
  static Interval divScalar(const Interval& x, double c);

  // --- MAX, MIN, ABS, SIGN, SQUARE and the forms of POWER ---------------------
  static Interval max(const Interval& x, const Interval& y);
  static Interval scalarMax(double c, const Interval& x);
  static Interval maxScalar(const Interval& x, double c) { return scalarMax(c, x); }
  static Interval min(const Interval& x, const Interval& y);
  static Interval scalarMin(double c, const Interval& x);
  static Interval minScalar(const Interval& x, double c) { return scalarMin(c, x); }
  static Interval abs(const Interval& x);
  static Interval sign(const Interval& x);
  static Interval square(const Interval& x);
  // x^n, rounded outward and then widened by a relative 1.4901161193848e-8.
  static Interval powInt(const Interval& x, int n);
  // x^c; the NaN interval when a bound's power is not finite, or when c < 0
  // and x contains 0.
  static Interval powScalar(const Interval& x, double c);
  // x^y over the four corners; the NaN interval when a corner is not finite,
  // or when y reaches below 0 and x contains 0.
  static Interval pow(const Interval& x, const Interval& y);
  // c^x.
  static Interval scalarPow(double c, const Interval& x);

  // --- Elementary functions (IntervalFunctions.cpp) ---------------------------
  // ACOS, ASIN, LN and SQRT narrow x in place to their domain first.
  static Interval acos(Interval& x);
  static Interval asin(Interval& x);
  static Interval atan(const Interval& x);
  static Interval cos(const Interval& x);
  static Interval sin(const Interval& x);
  static Interval tan(const Interval& x);
  static Interval cosh(const Interval& x);
  static Interval sinh(const Interval& x);
  static Interval tanh(const Interval& x);
  static Interval exp(const Interval& x);
  static Interval ln(Interval& x);
  static Interval sqrt(Interval& x);

  // --- Rounding families (IntervalRounding.cpp) -------------------------------
  // CEILING and FLOOR narrow x in place to the side of 0 that s allows.
  static Interval ceiling(Interval& x, double s);
  static Interval ceilingMath(const Interval& x, double s, double mode);
  static Interval ceilingPrecise(const Interval& x, double s);
  static Interval floor(Interval& x, double s);
  static Interval floorMath(const Interval& x, double s, double mode);
  static Interval floorPrecise(const Interval& x, double s);
  static Interval round(const Interval& x, double digits);
  static Interval roundDown(const Interval& x, double digits);
  static Interval roundUp(const Interval& x, double digits);

  // The payload's copy.
  void assign(const Interval& source) {
    lo = source.lo;
    hi = source.hi;
  }
  double midpoint() const { return (lo + hi) / 2; }
  void copyInto(Value& target) const override;

  double lo = 0;
  double hi = 0;
};

// The enclosure of 1 / (2 w), with a lower bound 0 of w lifted to the
// near-zero bound (and an upper bound below it raised to it): the factor of
// the derivatives of a square root.
Interval halfReciprocalAboveZero(const Interval& w);

// A bound taken from a library function moved outward by four units in the
// last place: downward for a lower bound, upward for an upper one.
double libraryLowerBound(double x);
double libraryUpperBound(double x);

}  // namespace kelvo
