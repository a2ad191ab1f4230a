#include "kelvomod/numeric/random/SeedResolution.h"

#include "platform/os/Clock.h"

#include <atomic>

namespace kelvo {

namespace {

// The last counter reading that made a seed, process-wide.
std::atomic<std::int32_t> lastReading{0};

std::int32_t counterLow32() {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(platform::os::highResolutionCounter()));
}

}  // namespace

std::int32_t resolveSeed(std::int32_t seed) {
  if (seed != 0) {
    if (seed == INT32_MIN) return seed;
    return seed < 0 ? -seed : seed;
  }
  // Two resets within one tick of the counter still get different seeds,
  // and a seed of 0 (which would leave MRG32k3a and WELL1024a all zero)
  // takes the next reading.
  for (;;) {
    std::int32_t reading = counterLow32();
    while (reading == lastReading.load(std::memory_order_relaxed)) reading = counterLow32();
    lastReading.store(reading, std::memory_order_relaxed);
    const auto seconds = static_cast<std::uint32_t>(platform::os::calendarSeconds());
    const auto seed =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(reading) + seconds * 1000u);
    if (seed != 0) return seed;
  }
}

}  // namespace kelvo
