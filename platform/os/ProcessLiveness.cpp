#include "platform/os/ProcessLiveness.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace platform::os {

bool isProcessAlive(long processId) {
  if (processId <= 0 || processId > INT_MAX) return false;
  const pid_t pid = static_cast<pid_t>(processId);
#ifdef SYS_pidfd_open
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    // A process descriptor turns readable when the process ends, before it
    // is reaped.
    pollfd watch{pidfd, POLLIN, 0};
    const int ready = poll(&watch, 1, 0);
    close(pidfd);
    return ready == 0;
  }
  if (errno != ENOSYS) return false;
#endif
  return kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace platform::os
