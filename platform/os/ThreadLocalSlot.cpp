#include "platform/os/ThreadLocalSlot.h"

#include <array>
#include <atomic>

namespace platform::os {
namespace {

constexpr std::size_t kSlotCount = 64;

// Slot i is in use when allocated[i] holds the generation it was allocated
// with; a thread's stored value counts only for that same generation, so a
// freed and re-allocated slot starts out empty on every thread.
std::array<std::atomic<std::uint32_t>, kSlotCount> allocated{};
std::atomic<std::uint32_t> nextGeneration{1};

struct ThreadSlots {
  std::array<std::intptr_t, kSlotCount> values{};
  std::array<std::uint32_t, kSlotCount> generations{};
};
thread_local ThreadSlots threadSlots;

bool valid(TlsIndex index) {
  return index >= 1 && index < kSlotCount && allocated[index].load() != 0;
}

}  // namespace

TlsIndex tlsAlloc() {
  for (TlsIndex i = 1; i < kSlotCount; ++i) {
    std::uint32_t expected = 0;
    if (allocated[i].compare_exchange_strong(expected, nextGeneration.fetch_add(1))) return i;
  }
  return 0;
}

void tlsFree(TlsIndex index) {
  if (index >= 1 && index < kSlotCount) allocated[index].store(0);
}

std::intptr_t tlsGetValue(TlsIndex index) {
  if (!valid(index)) return 0;
  if (threadSlots.generations[index] != allocated[index].load()) return 0;
  return threadSlots.values[index];
}

bool tlsSetValue(TlsIndex index, std::intptr_t value) {
  if (!valid(index)) return false;
  threadSlots.generations[index] = allocated[index].load();
  threadSlots.values[index] = value;
  return true;
}

}  // namespace platform::os
