/*
 * Measures available memory and decides from it whether compiling may go on. A static initialiser
 * registers equipWithGuard, which gives a context its own guard. From then on check counts its
 * calls, takes a reading through reader_ on the period-th one and compares it with lastReadingKiB,
 * the reading stored by the last comparison that passed.
 */
#include "kelvomod/functions/date/MemoryGuard.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ContextAttachments.h"
#include "platform/os/MemoryStatus.h"

#include <cmath>

namespace kelvo {
namespace {

MemoryReading readSystemMemory(bool virtualMemory) {
  MemoryReading reading;
  reading.kib = availableMemoryKiB(virtualMemory, reading.fraction);
  return reading;
}

double availableBytes(bool virtualMemory, double& fraction) {
  platform::os::MemoryStatus status;
  platform::os::queryMemoryStatus(status);
  const double available =
      static_cast<double>(virtualMemory ? status.availableVirtual : status.availablePhysical);
  fraction = status.totalPhysical > 0 ? available / static_cast<double>(status.totalPhysical) : 0;
  return available;
}

constexpr std::array<std::int32_t, 12> kBookkeepingStart = {0, 1, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};

// Every new context starts with a guard of its own in the starting state.
void equipWithGuard(Context& context) {
  context.memoryGuard = std::make_unique<MemoryGuard>();
  context.memoryGuard->reset();
}

[[maybe_unused]] const bool kContextGuardRegistered = registerContextEquipment(equipWithGuard);

}  // namespace

MemoryGuard::MemoryGuard(MemoryReader reader) : reader_(reader ? reader : readSystemMemory) {}

bool MemoryGuard::check(std::int32_t period) {
  if (++callCounter < period) return true;
  callCounter = 0;
  const MemoryReading reading = reader_(measureVirtualMemory);
  // With 900 KiB stored, a reading of 600 passes because 600 < 2 * 300 is false, while 599 < 2 *
  // 301 stops. A failing reading is not stored, so the next one is still measured against 900.
  if (reading.kib < 2 * (lastReadingKiB - reading.kib) || reading.fraction < 0.1) return false;
  lastReadingKiB = reading.kib;
  return true;
}

void MemoryGuard::reset() { bookkeeping = kBookkeepingStart; }

double availablePhysicalMemory(double& fraction) { return availableBytes(false, fraction); }

double availableVirtualMemory(double& fraction) { return availableBytes(true, fraction); }

double availableMemoryKiB(bool virtualMemory, double& fraction) {
  return bytesToKiB(virtualMemory ? availableVirtualMemory(fraction)
                                  : availablePhysicalMemory(fraction));
}

// The extra page is added to exact multiples too: 8192 bytes give (2 + 1) * 4 = 12 KiB.
double bytesToKiB(double bytes) { return (std::floor(bytes / 4096) + 1) * 4; }

}  // namespace kelvo
