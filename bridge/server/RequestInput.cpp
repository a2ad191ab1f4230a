/*
 * Reads a descriptor in blocks and hands the bytes out as lines. readLine drains the buffer and
 * calls refill when it is empty; with watching on, refill first goes through waitForBytes, so the
 * read does not start before input is ready. A ServerExit thrown there passes through to
 * readLine's caller.
 */
#include "bridge/server/RequestInput.h"

#include "platform/os/Clock.h"
#include "platform/os/ProcessLiveness.h"
#include "platform/os/StandardInput.h"

#include <unistd.h>

#include <cerrno>

namespace Ambrell {
namespace {

constexpr int kPollMilliseconds = 10;
// 100 polls of 10 ms put the parent and idle checks about one second apart.
constexpr int kPollsPerCheck = 100;
constexpr std::int64_t kIdleSeconds = 60;

}  // namespace

bool isParentAlive(long parentId) {
  return parentId == 0 || platform::os::isProcessAlive(parentId);
}

void RequestInput::waitForBytes() {
  if (!isParentAlive(parentId_)) throw ServerExit{ExitParentGone};
  // Taken anew for each wait, so the idle time is that of one wait and not a total.
  const std::int64_t start = platform::os::calendarSeconds();
  int polls = 0;
  for (;;) {
    const auto state = platform::os::waitForInput(fd_, kPollMilliseconds);
    if (state == platform::os::InputState::Ready) return;
    // A failed look counts as no data.
    if (state == platform::os::InputState::Failed) usleep(kPollMilliseconds * 1000);
    if (++polls == kPollsPerCheck) {
      polls = 0;
      if (!isParentAlive(parentId_)) throw ServerExit{ExitParentGone};
      if (platform::os::calendarSeconds() - start > kIdleSeconds) throw ServerExit{ExitIdle};
    }
  }
}

bool RequestInput::refill() {
  if (ended_) return false;
  if (watch_) waitForBytes();
  ssize_t count;
  do {
    count = read(fd_, buffer_, sizeof buffer_);
  } while (count < 0 && errno == EINTR);
  if (count <= 0) {
    // A read error ends the input just as end of file does, and later calls return without reading
    // again.
    ended_ = true;
    return false;
  }
  next_ = 0;
  filled_ = static_cast<std::size_t>(count);
  return true;
}

std::optional<std::string> RequestInput::readLine() {
  std::string line;
  bool any = false;
  for (;;) {
    if (next_ == filled_ && !refill()) return any ? std::optional<std::string>(line) : std::nullopt;
    // Set only once a byte is there, which tells an empty line (empty text) from the end of input
    // (no value).
    any = true;
    const char c = buffer_[next_++];
    if (c == '\n') return line;
    if (c != '\r') line += c;
  }
}

}  // namespace Ambrell
