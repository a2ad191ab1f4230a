#pragma once
// A vector of Values: the payload of kind 29. Positions 1..count are in use;
// position 0 is allocated but never used. Trials that are all plain numbers
// (the outputs of a simulation) are held packed, as numbers[1..count] with
// no item Values; items then stays null. Packed numbers are never written
// in place, so they may be the same array that other readers of the trials
// hold (shareNumbers).

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>

namespace kelvo {

class CVarVec : public ValuePayload {
 public:
  CVarVec() = default;
  ~CVarVec() override { release(); }

  // Stores the context and makes count n. Items whose capacity suffices are
  // kept with their contents; otherwise n + 1 new empty Values are made, and
  // positions 1..n bound to the context. When they cannot be had, error 2 is
  // recorded, count and capacity become 0 and the result is false.
  bool resize(std::int32_t n, Context* context) override;
  // Makes the vector n number trials held packed, trial i the number
  // values[i - 1], bound to the context. When the storage cannot be had,
  // error 2 is recorded, the vector is left empty and the result is false.
  bool assignNumbers(std::int32_t n, const double* values, Context* context);
  // Makes the vector the n number trials numbers[1..n], held together with
  // their other owners, bound to the context.
  void shareNumbers(std::int32_t n, std::shared_ptr<const double[]> numbers, Context* context);
  // resize to the source's count and context, then a deep copy of 1..count
  // (packed trials stay packed).
  void assign(const CVarVec& source);
  // Releases positions 1..capacity and frees the items or the packed
  // numbers; count and capacity 0.
  void release() override;

  std::int32_t size() const override { return count; }
  void copyInto(Value& target) const override { target.assign(*this); }
  bool hasContent() const { return (items || numbers) && count > 0; }
  bool holdsNumbers() const { return numbers != nullptr; }

  // The statistic of the code (a TrialStatistic) over values[1..n], the
  // numbers of this vector's trials: when the context's simulation record
  // has n trials, only the completed ones count, and leaving some out
  // records the failed-trials diagnostic (type 9).
  double statisticOverTrials(std::int32_t code, std::int32_t n, const double* values, double x,
                             double y, double z) const;
  // The statistic of the code over the trials into result, built in the
  // context's scratch Value: a number for number trials; #NUM! for a
  // non-finite statistic, no trials, trials of differing kinds, any other
  // trial kind, or a work array that cannot be had (error 2 recorded).
  // Gradient and Hessian trials (all of one variable count) give a payload
  // of their kind whose value and each derivative are the statistic of the
  // trials' ones; #NUM! at a non-finite one.
  void evaluateStatistic(Value& result, std::int32_t code, double x, double y, double z) const;

  // The percentiles at levels[0..count-1] of number trials into
  // out[0..count-1] (non-finite ones NaN), one sorted copy serving all,
  // failed trials left out as statisticOverTrials leaves them out. False,
  // out unwritten, for trials of another kind, no trials or a work array
  // that cannot be had (error 2 recorded).
  bool percentilesOverTrials(std::int32_t count, const double* levels, double* out) const;

  std::unique_ptr<Value[]> items;           // capacity + 1 Values; null while packed
  std::shared_ptr<const double[]> numbers;  // capacity + 1 packed number trials; null for items
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  Context* context = nullptr;  // not owned
};

}  // namespace kelvo
