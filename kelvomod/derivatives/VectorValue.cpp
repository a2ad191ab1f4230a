/*
 * Keeps a 1-based array of numbers that may be shared with other holders and is replaced by a
 * private copy before a write. The writing methods call ownArray, directly or through resize, and
 * stop if it fails. A failed allocation leaves the vector empty and records the error in owner.
 */
#include "kelvomod/derivatives/VectorValue.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Context.h"

#include <algorithm>

namespace kelvo {

bool VectorValue::resize(std::int32_t n, Context* context) {
  // Bound first, because ownArray and the failure branch below report through owner.
  owner = context;
  if (n >= 0 && !ownArray(n)) return false;
  // With capacity 8, n = 5 keeps the array and n = 9 drops it with its elements. A negative n
  // drops it and ends in the failure branch.
  if (data && (capacity < n || n < 0)) release();
  if (!data) {
    if (n >= 0) data = tryAllocateZeroedNumbers(static_cast<std::size_t>(n) + 1);
    if (!data) {
      count = capacity = 0;
      if (owner) owner->setError(kErrorNotEnoughMemory);
      return false;
    }
    capacity = n;
  }
  count = n;
  return true;
}

void VectorValue::share(std::int32_t n, std::shared_ptr<double[]> numbers, Context* context) {
  owner = context;
  data = std::move(numbers);
  count = capacity = data ? n : 0;
}

bool VectorValue::ownArray(std::int32_t n) {
  if (!data || data.use_count() == 1) return true;
  std::shared_ptr<double[]> own = tryAllocateZeroedNumbers(static_cast<std::size_t>(n) + 1);
  if (!own) {
    release();
    if (owner) owner->setError(kErrorNotEnoughMemory);
    return false;
  }
  std::copy_n(data.get() + 1, std::min(n, count), own.get() + 1);
  data = std::move(own);
  count = capacity = n;
  return true;
}

void VectorValue::assign(const VectorValue& source) {
  if (&source == this) return;
  if (!resize(source.count, source.owner)) return;
  if (count > 0) std::copy_n(source.data.get() + 1, count, data.get() + 1);
}

// The Value member that copies a trial vector, beside the payload class.
Value& Value::assign(const VectorValue& source) {
  if (!setKind(kind::trialVector)) return *this;
  auto& target = static_cast<VectorValue&>(*payload);
  target.assign(source);
  // A source without elements or a failed allocation ends here as an empty Value.
  if (!target.isUsable()) setKind(kind::empty);
  return *this;
}

void VectorValue::release() {
  data.reset();
  count = capacity = 0;
}

void VectorValue::setConstant(double c) {
  if (count > 0 && ownArray(count)) std::fill_n(data.get() + 1, count, c);
}

void VectorValue::setElement(double x, std::int32_t i) {
  if (!ownArray(count)) return;
  if (i >= 1 && i <= count)
    data[static_cast<std::size_t>(i)] = x;
  else
    setConstant(x);
}

bool VectorValue::copyFrom(std::int32_t n, const double* source) {
  if (n != count || !ownArray(count)) return false;
  if (count > 0) std::copy_n(source + 1, count, data.get() + 1);
  return true;
}

}  // namespace kelvo
