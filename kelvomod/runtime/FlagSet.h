#pragma once
// A set of n on-off flags, numbered 1 to n, that the variable vectors keep
// beside their values; optionally the same flags packed eight to a byte.

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;

class FlagSet {
 public:
  // Makes n flags, all off, and drops the packed bits. The storage is kept
  // when it holds n flags already. False when it cannot be had: error 2 is
  // recorded in the context and the set holds nothing.
  bool resizeFlags(std::int32_t n, Context* context);
  // Becomes a copy of other: its count, flags, packed bits and kept value.
  // False (as resizeFlags) when the storage cannot be had.
  bool copyFlags(const FlagSet& other);
  // Gives the set packed bits, ceil(n / 8) bytes, all off.
  void usePackedBits();
  // Flag k on and every other flag off; the kept value is cleared. With
  // packed bits, only bit (k - 1) mod 8 of byte (k - 1) div 8 is on.
  void selectFlag(std::int32_t k);

  bool flag(std::int32_t k) const { return k >= 1 && k <= count_ && flags_[k] != 0; }
  std::int32_t size() const { return count_; }
  std::int32_t capacity() const { return capacity_; }
  const std::vector<std::uint8_t>& packedBits() const { return packed_; }

  std::int32_t kept = 0;  // the value kept with the set

 private:
  Context* context_ = nullptr;  // not owned
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  std::vector<std::uint8_t> flags_;   // capacity + 1 entries, 1..count in use
  std::vector<std::uint8_t> packed_;  // empty unless packed bits are used
};

}  // namespace kelvo
