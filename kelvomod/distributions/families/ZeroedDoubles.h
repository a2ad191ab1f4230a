#pragma once
// Arrays of doubles from calloc, for tables whose size the caller gives:
// zeros that a long table does not touch until used, and an allocation that
// can fail without throwing.

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kelvo {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
using ZeroedDoubles = std::unique_ptr<double[], FreeDeleter>;

// n + 1 zeros (entries 1..n and the unused element 0), or null when they
// cannot be had.
inline ZeroedDoubles zeroedEntries(std::int32_t n) {
  return ZeroedDoubles(
      static_cast<double*>(std::calloc(static_cast<std::size_t>(n) + 1, sizeof(double))));
}

}  // namespace kelvo
