#pragma once
// Arrays whose size comes from a model or a formula: running out of memory
// is an outcome the caller reports (not enough memory, with its context),
// not an exception that escapes the interpreter.

#include <cstddef>
#include <memory>
#include <new>

namespace kelvo {

// An array of n value-initialised elements; null when memory runs out.
template <class T>
std::unique_ptr<T[]> tryAllocateArray(std::size_t n) noexcept {
  try {
    return std::make_unique<T[]>(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace kelvo
