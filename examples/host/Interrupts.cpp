#include "examples/host/Interrupts.h"

#include "kelvomod/runtime/StopRequest.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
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

extern "C" void markInterrupt(int signal) {
  if (gSignal == 0) {
    gSignal = signal;
    requestStop();
    return;
  }
  removeListedFolders();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

}  // namespace

void watchInterrupts() {
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    action.sa_handler = markInterrupt;
    // The handler of one signal is not entered by the other.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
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
