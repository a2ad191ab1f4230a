#pragma once
// The running maximum (minimum) of MAX, MIN, MAXIFS and MINIFS: a local
// Value that every taken value is folded into with maxOfValues
// (minOfValues), the new value as the first operand. It starts beyond
// every finite number, so that the first value taken is the extreme
// whatever it is; two plain numbers are compared directly.

#include "kelvomod/functions/statistics/Extreme.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

class RunningExtreme {
 public:
  RunningExtreme(Context* context, const Extreme& extreme);

  void take(const Value& v);
  bool tookAny() const { return took_; }
  const Value& value() const { return extreme_; }

 private:
  const Extreme& which_;
  Value extreme_;
  bool took_ = false;
};

}  // namespace kelvo
