#include "examples/host/Interrupts.h"

#include "kelvomod/runtime/StopRequest.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <unistd.h>

namespace kelvo::host {
namespace {

volatile std::sig_atomic_t gSignal = 0;

// The folders a second signal removes. A slot is claimed, then its path
// written, then marked ready: the handler reads only ready slots.
struct ListedFolder {
  std::atomic<bool> claimed{false};
  std::atomic<bool> ready{false};
  char path[PATH_MAX] = {};
};
std::array<ListedFolder, 8> gListed;
static_assert(std::atomic<bool>::is_always_lock_free);

// How deep a folder's own folders are followed; a run's private folder
// holds files only.
constexpr int kRemovalDepth = 4;

// Removes the entry name of the open folder parent, a folder with its
// contents. Only calls that a signal handler may make.
void removeEntry(int parent, const char* name, int depth) {
  if (::unlinkat(parent, name, 0) == 0 || depth == 0) return;
  const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  alignas(dirent64) char entries[4096];
  for (;;) {
    const ssize_t size = ::getdents64(folder, entries, sizeof entries);
    if (size <= 0) break;
    for (ssize_t offset = 0; offset < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
      offset += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        removeEntry(folder, entry->d_name, depth - 1);
    }
  }
  ::close(folder);
  ::unlinkat(parent, name, AT_REMOVEDIR);
}

void removeListedFolders() {
  for (ListedFolder& folder : gListed)
    if (folder.ready.load()) removeEntry(AT_FDCWD, folder.path, kRemovalDepth);
}

// Removes the listed folders and ends the process by the signal, as it
// would end without the host's handling. Only calls that a signal handler
// may make.
void endBy(int signal) {
  removeListedFolders();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, signal);
  pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
  raise(signal);
}

// Posted by the first signal: the run's time to stop cleanly begins.
sem_t gFirstSignal;

// How long the run has after the first signal to reach its next check and
// end cleanly (a few tenths of a second in a plain build, over a second in
// a sanitized one on a busy machine); work that reaches none in that time
// (a formula or an engine call that runs long) is ended by the signal.
constexpr timespec kTimeToStop{3, 0};

// The watch that ends a run that did not stop in its time, on a thread of
// its own on which neither signal is handled.
void endWhenTheTimeToStopIsOver() {
  while (sem_wait(&gFirstSignal) != 0) {
  }
  timespec left = kTimeToStop;
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
  endBy(gSignal);
}

extern "C" void markInterrupt(int signal) {
  if (gSignal == 0) {
    gSignal = signal;
    requestStop();
    sem_post(&gFirstSignal);
    return;
  }
  endBy(signal);
}

}  // namespace

void watchInterrupts() {
  sigset_t handled;
  sigemptyset(&handled);
  sigaddset(&handled, SIGINT);
  sigaddset(&handled, SIGTERM);
  // The watch's thread starts with both signals blocked and keeps them so.
  sem_init(&gFirstSignal, 0, 0);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &handled, &previous);
  std::thread(endWhenTheTimeToStopIsOver).detach();
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    action.sa_handler = markInterrupt;
    // The handler of one signal is not entered by the other.
    action.sa_mask = handled;
    sigaction(signal, &action, nullptr);
  }
}

int interruptSignal() { return gSignal; }

int interruptedExitStatus() { return 128 + gSignal; }

RemovedAtForcedEnd::RemovedAtForcedEnd(const std::string& folder) : slot_(-1) {
  if (folder.size() >= PATH_MAX) return;
  for (std::size_t i = 0; i < gListed.size(); ++i) {
    bool free = false;
    if (!gListed[i].claimed.compare_exchange_strong(free, true)) continue;
    std::memcpy(gListed[i].path, folder.c_str(), folder.size() + 1);
    gListed[i].ready.store(true);
    slot_ = static_cast<int>(i);
    return;
  }
}

RemovedAtForcedEnd::~RemovedAtForcedEnd() {
  if (slot_ < 0) return;
  gListed[static_cast<std::size_t>(slot_)].ready.store(false);
  gListed[static_cast<std::size_t>(slot_)].claimed.store(false);
}

}  // namespace kelvo::host
