#include "platform/os/StopRequest.h"

#include <atomic>

namespace platform::os {

// Lock-free, so that a signal handler may set it. External, so that every
// copy of this file in a process (the interpreter's library's and that of
// a program that links the platform layer as well) reads one flag.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void requestStop() noexcept { gStopRequested.store(true, std::memory_order_relaxed); }

bool stopRequested() noexcept { return gStopRequested.load(std::memory_order_relaxed); }

void withdrawStopRequest() noexcept { gStopRequested.store(false, std::memory_order_relaxed); }

}  // namespace platform::os
