#pragma once
// The Value of a symbol that the calling thread slot works on: the symbol's
// own Value in single-threaded runs (slot -1), the slot's entry of its
// per-thread Values otherwise.

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <cstdint>

namespace kelvo {

inline Value& slotValue(Symbol& symbol, std::int32_t slot, const Context& context) {
  if (slot >= 0 && slot < context.threadCount && symbol.slotValues) return symbol.slotValues[slot];
  return symbol.value;
}

}  // namespace kelvo
