#include "platform/os/StopRequest.h"

#include <atomic>

namespace platform::os {

// Lock-free, so that a signal handler may set it. A weak external
// definition: a program that links the platform layer besides the
// interpreter's library holds a copy of this file, and the loader binds
// every copy to one flag (the sanitizer, which would take two strong
// definitions for a violation, leaves a weak one alone).
[[gnu::weak]] std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void requestStop() noexcept { gStopRequested.store(true, std::memory_order_relaxed); }

bool stopRequested() noexcept { return gStopRequested.load(std::memory_order_relaxed); }

void withdrawStopRequest() noexcept { gStopRequested.store(false, std::memory_order_relaxed); }

}  // namespace platform::os
