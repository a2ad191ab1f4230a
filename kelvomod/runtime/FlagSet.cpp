/*
 * Keeps numbered flags in a byte vector whose entry 0 is unused, so flag k sits at index k, with
 * an optional packed form beside it. Resizing drops the packed bits, so usePackedBits has to
 * follow resizeFlags, and selectFlag then writes both forms.
 */
#include "kelvomod/runtime/FlagSet.h"

#include "kelvomod/runtime/Context.h"

#include <algorithm>
#include <new>

namespace kelvo {

bool FlagSet::resizeFlags(std::int32_t n, Context* context) {
  context_ = context;
  packed_.clear();
  count_ = std::max<std::int32_t>(n, 0);
  // The empty test matters for a new set: with n = 0 its capacity suffices, yet entry 0 is not
  // allocated.
  if (capacity_ >= count_ && !flags_.empty()) {
    std::fill(flags_.begin(), flags_.end(), 0);
    return true;
  }
  try {
    flags_.assign(static_cast<std::size_t>(count_) + 1, 0);
  } catch (const std::bad_alloc&) {
    flags_.clear();
    count_ = capacity_ = 0;
    if (context_) context_->setError(kErrorNotEnoughMemory);
    return false;
  }
  capacity_ = count_;
  return true;
}

bool FlagSet::copyFlags(const FlagSet& other) {
  if (this == &other) return true;
  if (!resizeFlags(other.count_, other.context_)) return false;
  std::copy(other.flags_.begin(), other.flags_.begin() + other.count_ + 1, flags_.begin());
  packed_ = other.packed_;
  kept = other.kept;
  return true;
}

void FlagSet::usePackedBits() { packed_.assign(static_cast<std::size_t>(count_ + 7) / 8, 0); }

void FlagSet::selectFlag(std::int32_t k) {
  for (std::int32_t i = 1; i <= count_; ++i) flags_[i] = i == k ? 1 : 0;
  kept = 0;
  if (packed_.empty()) return;
  std::fill(packed_.begin(), packed_.end(), 0);
  // For k = 10 this sets bit 1 of byte 1.
  if (k >= 1 && k <= count_) packed_[(k - 1) / 8] |= static_cast<std::uint8_t>(1u << ((k - 1) % 8));
}

}  // namespace kelvo
