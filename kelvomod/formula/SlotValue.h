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
// perSlot is null when there are no per-slot bytes.
inline std::uint8_t& slotFlag(std::uint8_t& single, std::uint8_t* perSlot, std::int32_t slot) {
  return slot >= 0 && perSlot ? perSlot[static_cast<std::size_t>(slot)] : single;
}

inline Value& slotValue(Symbol& symbol, std::int32_t slot, const Context& context) {
  Value* perSlot = symbol.slotValues();
  if (slot >= 0 && slot < context.threadCount && perSlot) return perSlot[slot];
  return symbol.value;
}

}  // namespace kelvo
