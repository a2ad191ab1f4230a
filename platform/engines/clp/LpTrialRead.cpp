#include "platform/engines/clp/LpTrialRead.h"

#include "platform/engines/clp/ReaderMessages.h"

#include <CoinError.hpp>
#include <CoinLpIO.hpp>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvane::ClpEngine {
namespace {

void writeAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return;
    written += static_cast<std::size_t>(step);
  }
}

std::string readAll(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t step = ::read(fd, buffer, sizeof buffer);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(step));
  }
}

// The child's report: "R" when the text reads, "T" and the message when
// CoinLpIO throws.
std::string trialReport(const std::string& text) {
  std::string own = text;
  ReaderMessages messages;
  CoinLpIO reader;
  reader.passInMessageHandler(&messages);
  // The reader closes the text in memory.
  FILE* input = ::fmemopen(own.data(), own.size(), "r");
  if (!input) return "T";
  try {
    reader.readLp(input);
  } catch (const CoinError& e) {
    return "T" + e.message();
  } catch (...) {
    return "T";
  }
  return "R";
}

}  // namespace

LpTrial tryLpRead(const std::string& text) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return {};
  }
  if (child == 0) {
    // Nothing of the parent's runs here at exit: no flush of its buffers,
    // no handlers, no leak report of what the reader left.
    ::close(ends[0]);
    writeAll(ends[1], trialReport(text));
    ::_exit(0);
  }
  ::close(ends[1]);
  const std::string report = readAll(ends[0]);
  ::close(ends[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  LpTrial trial;
  if (report.empty()) {
    trial.outcome = LpTrial::Outcome::stopped;
  } else if (report[0] == 'R') {
    trial.outcome = LpTrial::Outcome::reads;
  } else {
    trial.outcome = LpTrial::Outcome::throws;
    trial.message = report.substr(1);
  }
  return trial;
}

}  // namespace Corvane::ClpEngine
