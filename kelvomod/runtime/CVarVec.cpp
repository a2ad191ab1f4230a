/*
 * Keeps a vector of trials in one of two storages, item Values or a packed number array, never
 * both at once. Each switch goes through release, and both forms count from 1, leaving slot 0
 * unused. A failed allocation leaves the vector empty, with the error recorded if there is a
 * context.
 */
#include "kelvomod/runtime/CVarVec.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <algorithm>

namespace kelvo {

bool CVarVec::resize(std::int32_t n, Context* c) {
  context = c;
  // With capacity 5, n = 3 keeps the items and their contents, while n = 6 drops them and starts
  // anew.
  if (numbers || (items && (capacity < n || n < 0))) release();
  if (!items) {
    if (n >= 0) items = tryAllocateArray<Value>(static_cast<std::size_t>(n) + 1);
    if (!items) {
      count = capacity = 0;
      if (context) context->setError(kErrorNotEnoughMemory);
      return false;
    }
    for (std::int32_t i = 1; i <= n; ++i) items[i].setContext(context);
    capacity = n;
  }
  count = n;
  return true;
}

// values must not lie in storage that only this vector owns, because release runs before the copy.
bool CVarVec::assignNumbers(std::int32_t n, const double* values, Context* c) {
  release();
  context = c;
  std::unique_ptr<double[]> packed;
  if (n >= 0) packed = tryAllocateZeroedNumbers(static_cast<std::size_t>(n) + 1);
  if (!packed) {
    if (context) context->setError(kErrorNotEnoughMemory);
    return false;
  }
  std::copy_n(values, n, packed.get() + 1);
  numbers = std::move(packed);
  count = capacity = n;
  return true;
}

void CVarVec::shareNumbers(std::int32_t n, std::shared_ptr<const double[]> shared, Context* c) {
  release();
  context = c;
  numbers = std::move(shared);
  if (numbers) count = capacity = n;
}

void CVarVec::assign(const CVarVec& source) {
  if (&source == this) return;
  if (source.numbers) {
    assignNumbers(source.count, source.numbers.get() + 1, source.context);
    return;
  }
  if (!resize(source.count, source.context)) return;
  for (std::int32_t i = 1; i <= count; ++i) items[i].assign(source.items[i]);
}

void CVarVec::release() {
  // Runs to capacity, not count, since an earlier shrink leaves Values beyond count.
  if (items)
    for (std::int32_t i = 1; i <= capacity; ++i) items[i].release();
  items.reset();
  numbers.reset();
  count = capacity = 0;
}

}  // namespace kelvo
