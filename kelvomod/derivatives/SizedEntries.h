#pragma once
// Sizing the entry arrays of the per-variable payloads: arrays that only
// grow, sized for a count of variables that comes from the model. Running
// out of memory records error 2 in the context instead of throwing.

#include "kelvomod/runtime/Context.h"

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

namespace kelvo {

// Makes every array hold at least n entries (keeping larger ones); false,
// with error 2 recorded, when one cannot.
template <class... Arrays>
bool growEntryArrays(Context* context, std::size_t n, Arrays&... arrays) {
  try {
    ((arrays.size() < n ? arrays.resize(n) : void()), ...);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  if (context) context->setError(kErrorNotEnoughMemory);
  return false;
}

}  // namespace kelvo
