/*
 * Keeps one byte flag per variable in an array that is reused while it is large enough. resize
 * binds the context and settles the length, and seedVariable or assign must then write the flags
 * before they are read as a set.
 */
#include "kelvomod/derivatives/DependencySetValue.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/PayloadCopy.h"
#include "kelvomod/runtime/TryAllocate.h"

#include <algorithm>

namespace kelvo {

bool DependencySetValue::resize(std::int32_t n, Context* at) {
  context = at;
  // The old array is dropped before a larger one is requested, so its flags are lost. A capacity
  // of 8 serves n = 5 unchanged, while n = 9 asks for 10 bytes.
  if (flags && (capacity < n || n < 0)) release();
  if (!flags && n > 0) {
    flags = tryAllocateArray<std::uint8_t>(static_cast<std::size_t>(n) + 1);
    if (flags) capacity = n;
  }
  if (n < 0 || (n > 0 && !flags)) {
    variableCount = capacity = 0;
    if (context) context->setError(kErrorNotEnoughMemory);
    return false;
  }
  variableCount = n;
  return true;
}

void DependencySetValue::seedVariable(std::int32_t index) {
  if (flags) std::fill_n(flags.get() + 1, variableCount, std::uint8_t{0});
  if (index >= 1 && index <= variableCount) flags[static_cast<std::size_t>(index)] = 1;
  operationCount = 0;
}

void DependencySetValue::assign(const DependencySetValue& source) {
  if (&source == this || !resize(source.variableCount, source.context)) return;
  if (variableCount > 0) std::copy_n(source.flags.get() + 1, variableCount, flags.get() + 1);
  operationCount = source.operationCount;
}

void DependencySetValue::release() {
  flags.reset();
  variableCount = capacity = 0;
}

void DependencySetValue::copyInto(Value& target) const {
  copyPayloadInto(*this, kind::dependencySet, target);
}

}  // namespace kelvo
