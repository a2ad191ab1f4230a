/*
 * A waiting thread runs the action at the due time unless the destructor sets done_ and wakes it
 * first.
 */
#include "platform/pellum/Watchdog.h"

namespace Vexaro {

Watchdog::Watchdog(std::chrono::steady_clock::time_point due, std::function<void()> action)
    : action_(std::move(action)), thread_(&Watchdog::watch, this, due) {}

Watchdog::~Watchdog() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ended_.notify_one();
  thread_.join();
}

void Watchdog::watch(std::chrono::steady_clock::time_point due) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate covers spurious wakeups and a done_ set before the wait began.
  if (ended_.wait_until(lock, due, [this] { return done_; })) return;
  fired_ = true;
  action_();
}

}  // namespace Vexaro
