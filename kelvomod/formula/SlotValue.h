#pragma once
// The Value of a symbol, and the flag byte of a symbol or statement, that
// the calling thread slot works on: the own Value (byte) in single-threaded
// runs (slot -1), the slot's entry of the per-thread Values (bytes)
// otherwise.

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <cstdint>
#include <memory>

namespace kelvo {

// The byte of a per-symbol or per-statement flag pair that the calling
// thread slot works on: the single-thread byte for slot -1.
inline std::uint8_t& slotFlag(std::uint8_t& single, const std::unique_ptr<std::uint8_t[]>& perSlot,
                              std::int32_t slot) {
  return slot >= 0 && perSlot ? perSlot[static_cast<std::size_t>(slot)] : single;
}

inline Value& slotValue(Symbol& symbol, std::int32_t slot, const Context& context) {
  if (slot >= 0 && slot < context.threadCount && symbol.slotValues) return symbol.slotValues[slot];
  return symbol.value;
}

}  // namespace kelvo
