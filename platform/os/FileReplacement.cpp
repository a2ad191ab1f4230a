#include "platform/os/FileReplacement.h"

#include "platform/os/ConfinedFile.h"
#include "platform/os/HeldDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::os {
namespace {

constexpr unsigned kTemporaryNameAttempts = 100;
// The part of the file's name that the new file's name repeats, so that
// the new name stays within the length of a name.
constexpr std::size_t kNameInTemporary = 200;

// Whether the link at path, where it can be followed (as openFile follows
// it), leads to a regular file; one that leads nowhere or out of its folder
// leads to nothing that its replacement would lose. Opened as O_PATH: no
// FIFO or device is opened.
bool leadsToRegularFile(const std::string& path) {
  HeldDescriptor target(openFile(path, O_PATH));
  if (target.get() < 0) return true;
  struct stat status {};
  return ::fstat(target.get(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) {
  HeldDescriptor folder(openHoldingFolder(path, name_));
  if (folder.get() < 0) {
    fail(errno);
    return;
  }
  struct stat replaced {};
  const bool present = ::fstatat(folder.get(), name_.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0;
  if (!present && errno != ENOENT) {
    fail(errno);
    return;
  }
  if (present && !S_ISREG(replaced.st_mode) &&
      !(S_ISLNK(replaced.st_mode) && leadsToRegularFile(path))) {
    fail(kNotRegularFile);
    return;
  }
  std::string stem = ".";
  stem.append(name_, 0, kNameInTemporary).append(".kelvo-" + std::to_string(::getpid()) + "-");
  HeldDescriptor file(-1);
  for (unsigned attempt = 0; file.get() < 0; ++attempt) {
    temporary_ = stem + std::to_string(attempt);
    file.reset(::openat(folder.get(), temporary_.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (file.get() < 0 && (errno != EEXIST || attempt == kTemporaryNameAttempts)) {
      fail(errno);
      temporary_.clear();
      return;
    }
  }
  folder_ = folder.release();
  file_ = file.release();
  // The new file keeps the permissions of the one it replaces.
  if (present && S_ISREG(replaced.st_mode) && ::fchmod(file_, replaced.st_mode & 07777) != 0)
    fail(errno);
}

FileReplacement::~FileReplacement() {
  const int saved = errno;
  if (file_ >= 0) ::close(file_);
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  if (folder_ >= 0) ::close(folder_);
  errno = saved;
}

int FileReplacement::fail(int error) {
  if (error_ == 0) error_ = error;
  return error_;
}

bool FileReplacement::write(std::string_view bytes) {
  while (error_ == 0 && !bytes.empty()) {
    const ssize_t written = ::write(file_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return fail(errno) == 0;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return error_ == 0;
}

int FileReplacement::commit() {
  if (error_ != 0) return error_;
  if (::fsync(file_) != 0) return fail(errno);
  const int closed = ::close(std::exchange(file_, -1));
  if (closed != 0) return fail(errno);
  if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) return fail(errno);
  temporary_.clear();
  return 0;
}

int replaceFileContent(const std::string& path, std::string_view bytes) {
  FileReplacement replacement(path);
  replacement.write(bytes);
  return replacement.commit();
}

}  // namespace platform::os
