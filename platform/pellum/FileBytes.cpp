/*
 * Loads a whole regular file into one string through a raw descriptor, and strips a leading
 * byte-order mark from a view of such bytes. The type and size checks look at the open descriptor
 * rather than the path, so they hold for the very file that is read. A guard object closes the
 * descriptor on return and on throw.
 */
#include "platform/pellum/FileBytes.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vexaro {
namespace {

[[noreturn]] void fail(const WString& path, const std::string& reason) {
  throw Exception("Cannot read file " + quoted(path) + ": " + reason + ".", FileAccess);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string readFileBytes(const WString& path) {
  const std::string name = toUtf8(path);
  if (name.empty() || name.find('\0') != std::string::npos) fail(path, "no valid file name");
  // Non-blocking, so that opening a FIFO cannot hang; it is refused below.
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  // The guard skips a negative descriptor, so throwing here closes nothing.
  if (file.get() < 0) fail(path, std::strerror(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) fail(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) fail(path, "not a regular file");
  // Checked before the string is allocated; exactly 1 GiB still passes.
  if (static_cast<std::size_t>(status.st_size) > maxFileBytes) fail(path, "larger than the limit of 1 GiB");
  std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t filled = 0;
  // One read may return fewer bytes than asked, so reading goes on from filled.
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(path, std::strerror(errno));
    if (got == 0) break;  // the file shrank while being read
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

// The result points into the caller's bytes and must not outlive them.
std::string_view withoutByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

}  // namespace Vexaro
