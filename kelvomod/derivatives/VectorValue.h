#pragma once
// The trial vector: the payload of kind 5, one number per simulation trial
// (or per sample point of a decision variable), so that a formula is
// evaluated once for all trials together. Elements 1..count are in use;
// index 0 is allocated and never used. The capacity only grows: a shorter
// vector keeps its array and only lowers count. The array may be shared
// with other readers of the same trials (share): a shared array is only
// read, and resize, which every writer calls first, gives the vector an
// array of its own.

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

class VectorValue : public ValuePayload {
 public:
  // Binds the payload to the context and makes count n, keeping the array
  // when its capacity suffices. When no array of n + 1 elements can be had
  // (or n is negative), error 2 is recorded in the context, count and
  // capacity become 0 and the result is false.
  bool resize(std::int32_t n, Context* context) override;
  // Binds the payload to the context and makes it the n elements of
  // numbers (1..n; position 0 unused), held together with their other
  // owners and never written through this vector.
  void share(std::int32_t n, std::shared_ptr<double[]> numbers, Context* context);
  // resize to the source's count and context, then a copy of elements
  // 1..count.
  void assign(const VectorValue& source);
  // Frees the array; count and capacity become 0.
  void release() override;

  // Elements 1..count become c.
  void setConstant(double c);
  // Element i becomes x when 1 <= i <= count; for any other i every element
  // does.
  void setElement(double x, std::int32_t i);
  // Copies elements 1..count from the 1-based array source; false, with
  // nothing copied, when n is not count.
  bool copyFrom(std::int32_t n, const double* source);

  // The trials as index numbers (truncateNearInteger of each): entry 0 the
  // count, entries 1 to count the indexes. False at the first negative one.
  // Defined with the lookup functions' argument routines.
  bool toIndexList(std::vector<std::int32_t>& indexes) const;
  // The element at 1 <= i <= count.
  double element(std::int32_t i) const { return data[static_cast<std::size_t>(i)]; }
  // Whether the payload holds a vector: an array and at least one element.
  bool isUsable() const { return data && count > 0; }

  std::int32_t size() const override { return count; }
  void copyInto(Value& target) const override { target.assign(*this); }

  std::shared_ptr<double[]> data;  // capacity + 1 elements
  std::int32_t count = 0;
  std::int32_t capacity = 0;
  Context* owner = nullptr;  // where errors are recorded; not owned

 private:
  // Before a write: when the array is shared, the vector takes an array of
  // its own for n elements, elements 1..min(n, count) as they were. False,
  // error 2 recorded, count and capacity 0, when it cannot be had.
  bool ownArray(std::int32_t n);
};

}  // namespace kelvo
