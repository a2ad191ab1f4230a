#pragma once
// Runs an action on a thread of its own once a time point has come, unless
// the watchdog is destroyed first; the destructor waits for the thread, so
// none is left running.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Vexaro {

class Watchdog {
 public:
  Watchdog(std::chrono::steady_clock::time_point due, std::function<void()> action);
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  // Whether the time came and the action was started.
  bool fired() const { return fired_; }

 private:
  void watch(std::chrono::steady_clock::time_point due);

  std::function<void()> action_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::atomic<bool> fired_ = false;
  std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace Vexaro
