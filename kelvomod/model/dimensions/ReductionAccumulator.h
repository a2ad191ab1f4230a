#pragma once
// The aggregation of one reduction result: the values along the reduced
// dimension are taken one by one and combined with the Value operators and
// the worksheet kernels that the function layer registers
// (ReductionOperations.h), so that every value kind (numbers, trial vectors,
// derivative kinds, errors) is handled by its own kernels.
//
// The sample variance sums the squared deviations from the mean in a second
// pass over the taken values, (x - mean)^2 summed and divided by n - 1,
// instead of (sum of squares - square of sum / n) / (n - 1), which cancels:
// three values 0.1 would give a negative variance and 1e9+1, 1e9+2, 1e9+3
// a variance of 0.

#include "kelvomod/model/dimensions/ReductionKind.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;

// One accumulation step: acc becomes the larger (maximum) or smaller
// (minimum) of acc and x, or acc + x (average, sum, and the first pass of
// variance and standard deviation). False for any other kind, acc
// unchanged.
bool reduceStep(ReductionKind kind, Value& x, Value& acc);

class ReductionAccumulator {
 public:
  explicit ReductionAccumulator(Context* context) : acc_(context), deviations_(context) {}

  // Start values of one result: the integer 0; the number -infinity for the
  // maximum, +infinity for the minimum.
  void start(ReductionKind kind);
  // One value; it must stay alive until finish (the variance reads it
  // again). False for a kind that does not aggregate.
  bool take(Value& x);
  std::int32_t count() const { return static_cast<std::int32_t>(taken_.size()); }
  // The result over the values taken: the average divides by their count;
  // the variance and standard deviation divide the squared deviations by
  // the count - 1. A count of 0 (or 1 for the variance) divides by zero as
  // the Value division does.
  void finish(Value& result);

 private:
  ReductionKind kind_ = reductionkind::sum;
  Value acc_;
  Value deviations_;
  std::vector<Value*> taken_;
};

}  // namespace kelvo
