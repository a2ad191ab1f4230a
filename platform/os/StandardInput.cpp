/*
 * Classifies a descriptor with isatty and poll, leaving its input unread.
 */
#include "platform/os/StandardInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace platform::os {

bool isInteractiveTerminal(int fd) { return isatty(fd) == 1; }

InputState waitForInput(int fd, int timeoutMilliseconds) {
  pollfd watch{fd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&watch, 1, timeoutMilliseconds);
  } while (ready < 0 && errno == EINTR);
  // POLLHUP or POLLERR alone still counts as Ready, since a read then returns at once.
  if (ready < 0 || (watch.revents & POLLNVAL)) return InputState::Failed;
  if (ready == 0) return InputState::Empty;
  return InputState::Ready;
}

}  // namespace platform::os
