#pragma once
// The closed interval [lo, hi]: the payload of kind 15, and the value part
// of the interval payloads.

#include "kelvomod/runtime/ValuePayload.h"

namespace kelvo {

class Interval : public ValuePayload {
 public:
  Interval() = default;
  Interval(double low, double high) : lo(low), hi(high) {}

  // The point interval [x, x].
  static Interval fromScalar(double x) { return {x, x}; }
  // Copies both bounds.
  Interval& copy(const Interval& source) {
    lo = source.lo;
    hi = source.hi;
    return *this;
  }
  void assign(const Interval& source) { copy(source); }
  double midpoint() const { return (lo + hi) / 2; }
  bool contains(double x) const { return lo <= x && x <= hi; }

  void copyInto(Value& target) const override;

  double lo = 0;
  double hi = 0;
};

}  // namespace kelvo
