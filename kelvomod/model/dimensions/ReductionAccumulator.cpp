/*
 * Combines values one at a time into a running result and finishes it according to the kind. Call
 * start, then take for each value, then finish; take keeps pointers to the values because a
 * variance goes over them a second time. Operator results are copied into separate Values before
 * the next operation needs the scratch storage.
 */
#include "kelvomod/model/dimensions/ReductionAccumulator.h"

#include "kelvomod/model/dimensions/ReductionOperations.h"
#include "kelvomod/runtime/RuntimeOperators.h"

#include <limits>

namespace kelvo {

namespace {

// target = a result the operators left in the thread's scratch Value.
void takeResult(Value& target, const Value* result) {
  if (result && result != &target) target.assign(*result);
}

bool isDispersionKind(ReductionKind kind) {
  return kind == reductionkind::variance || kind == reductionkind::standardDeviation;
}

}  // namespace

bool reduceStep(ReductionKind kind, Value& x, Value& acc) {
  switch (kind) {
    case reductionkind::maximum:
      takeResult(acc, reductionOperations().maximum(nullptr, &acc, &x));
      return true;
    case reductionkind::minimum:
      takeResult(acc, reductionOperations().minimum(nullptr, &acc, &x));
      return true;
    case reductionkind::average:
    case reductionkind::sum:
    case reductionkind::standardDeviation:
    case reductionkind::variance:
      takeResult(acc, &add(acc, x));
      return true;
    default:
      return false;
  }
}

void ReductionAccumulator::start(ReductionKind kind) {
  kind_ = kind;
  taken_.clear();
  acc_.release();
  // An infinity loses to any finite number, so the first value needs no special case.
  if (kind == reductionkind::maximum)
    acc_.setNumber(-std::numeric_limits<double>::infinity());
  else if (kind == reductionkind::minimum)
    acc_.setNumber(std::numeric_limits<double>::infinity());
  else
    acc_.setInteger(0);
}

bool ReductionAccumulator::take(Value& x) {
  if (!reduceStep(kind_, x, acc_)) return false;
  taken_.push_back(&x);
  return true;
}

void ReductionAccumulator::finish(Value& result) {
  const double n = static_cast<double>(taken_.size());
  if (kind_ == reductionkind::average) {
    result.assign(divide(acc_, n));
    return;
  }
  if (!isDispersionKind(kind_)) {
    result.assign(acc_);
    return;
  }
  // acc_ holds the sum: the mean first, then the squared deviations from it.
  Value mean(acc_.context);
  // Copied out of the scratch Value, since the operators in the loop below may overwrite it.
  mean.assign(divide(acc_, n));
  // With no values n - 1 would be -1 and the quotient 0 instead of a division by zero.
  if (taken_.empty()) {
    result.assign(mean);  // the division by zero
  } else {
    Value deviation(acc_.context);
    // start does not reset deviations_, so it is cleared here for each result.
    deviations_.release();
    deviations_.setInteger(0);
    for (Value* x : taken_) {
      deviation.assign(subtract(*x, mean));
      takeResult(deviation, reductionOperations().square(nullptr, &deviation));
      takeResult(deviations_, &add(deviations_, deviation));
    }
    // For 1, 2 and 3 the mean is 2, the squared deviations sum to 2, and 2 / (3 - 1) gives a
    // variance of 1.
    result.assign(divide(deviations_, n - 1));
  }
  if (kind_ == reductionkind::standardDeviation)
    takeResult(result, reductionOperations().squareRoot(nullptr, &result));
}

}  // namespace kelvo
