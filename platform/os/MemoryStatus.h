#pragma once
// The machine's memory status. Available physical memory stands for the
// "available virtual space" that low-memory watches ask about.

#include <cstdint>

namespace platform::os {

struct MemoryStatus {
  std::uint64_t totalPhysical = 0;      // bytes
  std::uint64_t availablePhysical = 0;  // bytes the system can give without swapping
  std::uint64_t availableVirtual = 0;   // same as availablePhysical on this platform
  std::uint32_t memoryLoad = 0;         // percent of physical memory in use, 0..100
};

// Reads the current status; false (and a zeroed record) when it cannot be read.
bool queryMemoryStatus(MemoryStatus& status);

}  // namespace platform::os
