#pragma once
// Progress of long work to whoever watches the work of its thread: the
// work tells each of its steps (tellProgress), and a watcher installed on
// the thread (WatchedProgress) hears the first one, then one at most every
// tenth of a second. The data-mining library's fits tell their epochs,
// rounds and iterations so (platform/vexarosdk/FitSteps.h); the
// data-science engine relays them to its caller's tracker.

#include <cstddef>

namespace platform::os {

// How far the work is: the kind of its steps ("epoch", "round", …), how
// many of them are done, and how many it takes at most (0: not known
// beforehand).
struct WorkProgress {
  const char* step;
  std::size_t done;
  std::size_t total;
};

class ProgressWatcher {
 public:
  virtual void onProgress(const WorkProgress& progress) = 0;

 protected:
  ~ProgressWatcher() = default;
};

// Hands the progress told on this thread to watcher while the object
// lives; the watcher before it comes back afterwards.
class WatchedProgress {
 public:
  explicit WatchedProgress(ProgressWatcher& watcher);
  ~WatchedProgress();
  WatchedProgress(const WatchedProgress&) = delete;
  WatchedProgress& operator=(const WatchedProgress&) = delete;

 private:
  ProgressWatcher* previous_;
  long long previousTold_;
};

// A step of the work, for the thread's watcher (when one watches and it
// is time to tell).
void tellProgress(const char* step, std::size_t done, std::size_t total);

}  // namespace platform::os
