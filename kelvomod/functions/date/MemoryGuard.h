#pragma once
// The compilers' memory guard: every period-th check reads the available
// memory, and answers false (stop compiling) when it has fallen by more
// than a third since the last good reading or less than a tenth of the
// total is left. Each context owns one guard; it is not synchronised.

#include <array>
#include <cstdint>

namespace kelvo {

// The compilers check the guard with this period, once per formula.
inline constexpr std::int32_t kMemoryCheckPeriod = 1000;

// A memory reading: the available memory in KiB and the available part of
// the total.
struct MemoryReading {
  double kib = 0;
  double fraction = 0;
};

// Where a guard reads the memory from; tests give their own.
using MemoryReader = MemoryReading (*)(bool virtualMemory);

class MemoryGuard {
 public:
  explicit MemoryGuard(MemoryReader reader = nullptr);

  // True to go on, false when memory is short.
  bool check(std::int32_t period);
  // The bookkeeping counters back to their starting values.
  void reset();

  std::int32_t callCounter = 0;
  bool measureVirtualMemory = true;
  double lastReadingKiB = 0;
  std::array<std::int32_t, 12> bookkeeping{};

 private:
  MemoryReader reader_;
};

// The operating system's memory status: bytes available, with the
// available part of the total.
double availablePhysicalMemory(double& fraction);
double availableVirtualMemory(double& fraction);
// The available memory in KiB, virtual or physical.
double availableMemoryKiB(bool virtualMemory, double& fraction);
// Whole 4-KiB pages plus one, in KiB.
double bytesToKiB(double bytes);

}  // namespace kelvo
