#include "platform/os/ProgressWatch.h"

#include <chrono>

namespace platform::os {

// The thread's watcher and when it was last told (steady-clock
// nanoseconds, 0: not yet). Weak external definitions, as the stop flag's
// (StopRequest.cpp): every copy of this file in a process shares them.
[[gnu::weak]] thread_local ProgressWatcher* tProgressWatcher = nullptr;
[[gnu::weak]] thread_local long long tProgressTold = 0;

namespace {

constexpr long long kTellingInterval = std::chrono::nanoseconds(std::chrono::milliseconds(100)).count();

long long steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

WatchedProgress::WatchedProgress(ProgressWatcher& watcher)
    : previous_(tProgressWatcher), previousTold_(tProgressTold) {
  tProgressWatcher = &watcher;
  tProgressTold = 0;
}

WatchedProgress::~WatchedProgress() {
  tProgressWatcher = previous_;
  tProgressTold = previousTold_;
}

void tellProgress(const char* step, std::size_t done, std::size_t total) {
  if (!tProgressWatcher) return;
  const long long now = steadyNanoseconds();
  if (tProgressTold != 0 && now - tProgressTold < kTellingInterval) return;
  tProgressTold = now;
  tProgressWatcher->onProgress({step, done, total});
}

}  // namespace platform::os
