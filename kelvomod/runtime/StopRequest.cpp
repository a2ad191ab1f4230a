#include "kelvomod/runtime/StopRequest.h"

#include <atomic>

namespace kelvo {
namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> gStopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void requestStop() noexcept { gStopRequested.store(true, std::memory_order_relaxed); }

bool stopRequested() noexcept { return gStopRequested.load(std::memory_order_relaxed); }

void withdrawStopRequest() noexcept { gStopRequested.store(false, std::memory_order_relaxed); }

}  // namespace kelvo
