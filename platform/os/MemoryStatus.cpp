/*
 * Takes the total from sysinfo and the available part from /proc/meminfo, with sysinfo's free and
 * buffer memory as the fallback.
 */
#include "platform/os/MemoryStatus.h"

#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>

namespace platform::os {
namespace {

// MemAvailable of /proc/meminfo in bytes; 0 when the line is missing.
std::uint64_t memAvailableBytes() {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  std::uint64_t kib = 0;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long v = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &v) == 1) {
      kib = v;
      break;
    }
  }
  std::fclose(f);
  return kib * 1024u;
}

}  // namespace

bool queryMemoryStatus(MemoryStatus& status) {
  status = MemoryStatus{};
  struct sysinfo info;
  if (sysinfo(&info) != 0) return false;
  const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1;
  status.totalPhysical = std::uint64_t(info.totalram) * unit;
  std::uint64_t available = memAvailableBytes();
  // The page cache is left out here, so this estimate usually lies below MemAvailable.
  if (available == 0) available = (std::uint64_t(info.freeram) + info.bufferram) * unit;
  // Without this cap the unsigned subtraction for memoryLoad could wrap below zero.
  if (available > status.totalPhysical) available = status.totalPhysical;
  status.availablePhysical = available;
  status.availableVirtual = available;
  // The division rounds down, so the load rounds up: 1 of 3 GiB available gives 100 - 33 = 67.
  if (status.totalPhysical > 0)
    status.memoryLoad = std::uint32_t(100 - (available * 100) / status.totalPhysical);
  return true;
}

}  // namespace platform::os
