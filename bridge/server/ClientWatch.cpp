/*
 * Runs a thread that ends the whole process if the client vanishes during a request. A Handling
 * object switches handling_ on and off under the mutex and wakes the thread, which sleeps without
 * a timeout between requests. The destructor sets stopping_ the same way, then joins.
 */
#include "bridge/server/ClientWatch.h"

#include "bridge/server/RequestInput.h"
#include "bridge/server/ServerLog.h"

#include "platform/os/StandardOutput.h"

#include <unistd.h>

#include <chrono>

namespace Ambrell {
namespace {

constexpr std::chrono::milliseconds kClientCheckInterval{100};

}  // namespace

ClientWatch::ClientWatch(bool watch, long parentId, int outputFd)
    : parentId_(parentId), outputFd_(outputFd) {
  if (watch) thread_ = std::thread([this] { run(); });
}

ClientWatch::~ClientWatch() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void ClientWatch::setHandling(bool handling) {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    handling_ = handling;
  }
  changed_.notify_one();
}

bool ClientWatch::clientGone() const {
  return !isParentAlive(parentId_) || platform::os::isOutputAbandoned(outputFd_);
}

void ClientWatch::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (!handling_) {
      changed_.wait(lock);
      continue;
    }
    changed_.wait_for(lock, kClientCheckInterval);
    // The wait gives up the mutex, so both flags may have changed and are read again.
    if (handling_ && !stopping_ && clientGone()) {
      appendLog("The client is gone while a request is handled; the server ends.");
      // Ends without running destructors, so nothing waits for the thread still busy with the
      // request.
      _exit(ExitParentGone);
    }
  }
}

}  // namespace Ambrell
