/*
 * Looks once with a zero-timeout poll, so the caller is not held up.
 */
#include "platform/os/StandardOutput.h"

#include <poll.h>

#include <cerrno>

namespace platform::os {

bool isOutputAbandoned(int fd) {
  pollfd watch{fd, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&watch, 1, 0);
  } while (ready < 0 && errno == EINTR);
  // poll reports POLLERR and POLLHUP without being asked for them.
  return ready > 0 && (watch.revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace platform::os
