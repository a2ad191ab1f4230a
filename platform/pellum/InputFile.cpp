#include "platform/pellum/InputFile.h"

#include "platform/os/ConfinedFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vexaro {

InputFile::InputFile(const WString& path) : path_(path) {
  const std::string name = pathBytes(path);
  if (name.empty() || name.find('\0') != std::string::npos) fail("no valid file name");
  // Non-blocking, so that opening a FIFO cannot hang; it is refused below.
  fd_ = platform::os::openFile(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd_ < 0) fail(platform::os::openFailureText(errno));
  struct stat status {};
  if (::fstat(fd_, &status) != 0) fail(std::strerror(errno));
  if (!S_ISREG(status.st_mode)) fail("not a regular file");
  if (static_cast<std::size_t>(status.st_size) > maxFileBytes)
    fail("larger than the limit of 1 GiB");
  size_ = static_cast<std::size_t>(status.st_size);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

void InputFile::fail(const std::string& reason) const {
  if (fd_ >= 0) ::close(fd_);
  throw Exception("Cannot read file " + quoted(path_) + ": " + reason + ".", FileAccess);
}

std::size_t InputFile::read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw Exception("Cannot read file " + quoted(path_) + ": " + std::strerror(errno) + ".",
                      FileAccess);
    consumed_ += static_cast<std::size_t>(got);
    if (consumed_ > maxFileBytes)
      throw Exception("Cannot read file " + quoted(path_) + ": larger than the limit of 1 GiB.",
                      FileAccess);
    return static_cast<std::size_t>(got);
  }
}

void InputFile::rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0)
    throw Exception("Cannot read file " + quoted(path_) + ": " + std::strerror(errno) + ".",
                    FileAccess);
  consumed_ = 0;
}

std::string readFileBytes(const WString& path) {
  InputFile file(path);
  std::string bytes;
  constexpr std::size_t chunk = std::size_t{1} << 16;
  // Room for the whole file as it was opened and one more chunk, which the
  // last read finds empty: a file that does not grow is read without the
  // text moving to larger room on the way.
  bytes.reserve(file.size() + chunk);
  for (;;) {
    const std::size_t filled = bytes.size();
    bytes.resize(filled + chunk);
    const std::size_t got = file.read(bytes.data() + filled, chunk);
    bytes.resize(filled + got);
    if (got == 0) return bytes;
  }
}

std::string_view withoutByteOrderMark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

}  // namespace Vexaro
