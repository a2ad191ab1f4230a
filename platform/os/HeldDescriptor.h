#pragma once
// A file descriptor that is closed when its holder goes, errno kept.

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace platform::os {

class HeldDescriptor {
 public:
  explicit HeldDescriptor(int fd) : fd_(fd) {}
  ~HeldDescriptor() {
    if (fd_ < 0) return;
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  HeldDescriptor(const HeldDescriptor&) = delete;
  HeldDescriptor& operator=(const HeldDescriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd) { HeldDescriptor previous(std::exchange(fd_, fd)); }

 private:
  int fd_;
};

}  // namespace platform::os
