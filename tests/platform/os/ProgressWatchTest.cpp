/*
 * Checks that tellProgress reaches the watcher that is in force on the calling thread, and not too
 * often. A WatchedProgress puts its watcher in force while it is in scope and gives way to the
 * outer one when it ends. Recorder keeps what it is told as texts such as "round 0/3".
 */
#include "platform/os/ProgressWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using platform::os::WatchedProgress;
using platform::os::WorkProgress;

class Recorder : public platform::os::ProgressWatcher {
 public:
  void onProgress(const WorkProgress& progress) override {
    heard.push_back(std::string(progress.step) + " " + std::to_string(progress.done) + "/" +
                    std::to_string(progress.total));
  }
  std::vector<std::string> heard;
};

TEST(ProgressWatch, TheFirstStepIsToldThenAFewASecond) {
  Recorder recorder;
  const WatchedProgress watched(recorder);
  for (std::size_t step = 0; step < 10000; ++step) platform::os::tellProgress("epoch", step, 10000);
  ASSERT_FALSE(recorder.heard.empty());
  EXPECT_EQ(recorder.heard[0], "epoch 0/10000");
  // Ten thousand steps in a moment are told a few times at most.
  EXPECT_LT(recorder.heard.size(), 100u);
}

TEST(ProgressWatch, WatchersNestAndStayOnTheirThread) {
  // No watcher is in force yet, so this call must simply do nothing.
  platform::os::tellProgress("unwatched", 0, 0);
  Recorder outer;
  const WatchedProgress watchedOuter(outer);
  {
    Recorder inner;
    const WatchedProgress watchedInner(inner);
    platform::os::tellProgress("round", 0, 3);
    // The new thread has no watcher, so neither recorder may hear this; join ends it before the
    // check.
    std::thread([] { platform::os::tellProgress("elsewhere", 0, 0); }).join();
    EXPECT_EQ(inner.heard, std::vector<std::string>{"round 0/3"});
  }
  EXPECT_TRUE(outer.heard.empty());
  platform::os::tellProgress("tree", 1, 2);
  EXPECT_EQ(outer.heard, std::vector<std::string>{"tree 1/2"});
}

}  // namespace
