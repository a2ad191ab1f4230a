// The request loop in this process over a pipe, with the pipe-mode watch
// on: a clock that jumps ahead on every reading stands in for the minutes
// of silence, so that the idle limit shows within a few seconds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "bridge/server/RequestLoop.h"
#include "platform/os/Clock.h"

namespace {

// Every reading of the calendar seconds is loopClockStep later than the one
// before; the test counts the readings.
std::atomic<int> loopClockReadings{0};
std::int64_t loopClockStep = 0;

std::int64_t steppingCalendarSeconds() { return loopClockStep * loopClockReadings++; }

struct Feed {
  int afterReadings;  // written once the clock has been read this often
  std::string bytes;
};

struct LoopRun {
  int exitCode = 0;
  std::string output;
  int clockReadings = 0;
};

// Runs the loop with no parent and no shim until it returns; each feed is
// written to its input once the clock has been read often enough.
LoopRun runWatchedLoop(std::int64_t secondsPerReading, const std::vector<Feed>& feeds) {
  loopClockStep = secondsPerReading;
  loopClockReadings = 0;
  const platform::os::ClockSource system = platform::os::systemClockSource();
  platform::os::setClockSource(
      {steppingCalendarSeconds, system.toLocalTime, system.highResolutionCounter});

  int input[2], output[2];
  EXPECT_EQ(pipe(input), 0);
  EXPECT_EQ(pipe(output), 0);
  std::atomic<bool> loopEnded{false};
  std::thread feeder([&] {
    for (const Feed& feed : feeds) {
      while (loopClockReadings < feed.afterReadings && !loopEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (loopEnded) return;
      EXPECT_EQ(write(input[1], feed.bytes.data(), feed.bytes.size()),
                static_cast<ssize_t>(feed.bytes.size()));
    }
  });

  Ambrell::RequestInput requests(input[0], true, 0);
  Ambrell::Server server{Ambrell::Shim(), "no shim here", requests, output[1]};
  LoopRun run;
  run.exitCode = Ambrell::runRequestLoop(server);
  run.clockReadings = loopClockReadings;
  loopEnded = true;
  feeder.join();
  platform::os::setClockSource(system);

  close(output[1]);
  char buffer[256];
  for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;)
    run.output.append(buffer, std::size_t(n));
  for (int fd : {input[0], input[1], output[0]}) close(fd);
  return run;
}

}  // namespace

// The clock is read when a wait begins and at each check, about once a
// second; the loop ends with -4 once more than 60 seconds have passed since
// the wait began.
TEST(AmbrellRequestLoop, EndsAfterMoreThanSixtySilentSeconds) {
  struct Case {
    const char* what;
    std::int64_t secondsPerReading;
    std::vector<Feed> feeds;
    std::string output;
    int clockReadings;
  };
  const std::vector<Case> cases = {
      {"61 s at the first check", 61, {}, "", 2},
      {"60 s are not more than 60, and every request starts the count again",
       60,
       {{2, "GetError\n"}, {4, "GetError\n"}},
       "no shim here\nno shim here\n",
       7},
      {"a request left open waits the same way, unanswered", 61, {{1, "SetError(\"open\n"}}, "", 3},
  };
  for (const Case& c : cases) {
    const LoopRun run = runWatchedLoop(c.secondsPerReading, c.feeds);
    EXPECT_EQ(run.exitCode, Ambrell::ExitIdle) << c.what;
    EXPECT_EQ(run.output, c.output) << c.what;
    EXPECT_EQ(run.clockReadings, c.clockReadings) << c.what;
  }
}
