#pragma once
// Conversions between the plain C values that cross the exports and the
// wrapped declarations' types.

#include <cstddef>
#include <cstdint>

namespace VexaroCs {

// A bool argument: the whole 32-bit value is tested.
inline bool toBool(std::uint32_t value) { return value != 0; }
// A bool result: exactly 1 or 0.
inline std::uint32_t fromBool(bool value) { return value ? 1u : 0u; }
// A one-byte two-valued enumeration argument: any nonzero value gives 1.
template <typename Enum>
Enum toByteEnum(std::uint32_t value) {
  return static_cast<Enum>(value != 0 ? 1 : 0);
}
// A size_t argument, zero-extended.
inline std::size_t toSize(std::uint32_t value) { return value; }
// An int position argument: a negative one reads as a position past any end.
inline std::size_t toIndex(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// An int position result.
inline std::int32_t fromIndex(std::size_t value) { return static_cast<std::int32_t>(value); }
// A size_t result: its low 32 bits.
inline std::uint32_t fromSize(std::size_t value) { return static_cast<std::uint32_t>(value); }
// A wchar_t argument: one UTF-16 code unit, the low 16 bits.
inline wchar_t toWchar(std::uint32_t value) { return static_cast<wchar_t>(value & 0xFFFFu); }
// A text, list or record field written from a pointer argument: a null value
// writes nothing.
template <typename T>
void assignIfGiven(T& field, const T* value) {
  if (value != nullptr) field = *value;
}

}  // namespace VexaroCs
