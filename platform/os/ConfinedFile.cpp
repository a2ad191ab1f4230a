#include "platform/os/ConfinedFile.h"

#include "platform/os/HeldDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace platform::os {
namespace {

constexpr std::string_view kFolderMark = "//";
constexpr int kRetriesAfterRace = 8;

int failWith(int error) {
  errno = error;
  return -1;
}

// The components of inside to step through; "." and empty ones dropped.
// False when one is "..": the walk never goes up.
bool stepsOf(const std::string& inside, std::vector<std::string>& steps) {
  std::size_t start = 0;
  while (start <= inside.size()) {
    const std::size_t end = std::min(inside.find('/', start), inside.size());
    const std::string step = inside.substr(start, end - start);
    if (step == "..") return false;
    if (!step.empty() && step != ".") steps.push_back(step);
    start = end + 1;
  }
  return true;
}

// The folder that holds the file at path (its last "/" at slash), in the
// form that openFile opens as it would open the file: a confined path
// inside the same folder, or that folder itself.
std::string holderOf(const std::string& path, std::size_t slash) {
  if (slash == std::string::npos) return ".";
  const std::size_t mark = path.find(kFolderMark);
  if (mark != std::string::npos && slash == mark + 1)
    return mark == 0 ? std::string("/") : path.substr(0, mark);
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The errno of an openat with O_NOFOLLOW of name in folder, with a refused
// link read as EXDEV: ELOOP, or ENOTDIR where a directory was asked for.
int linkAwareError(int folder, const std::string& name) {
  const int error = errno;
  if (error == ELOOP) return EXDEV;
  struct stat status {};
  if (error == ENOTDIR && ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(status.st_mode))
    return EXDEV;
  return error;
}

}  // namespace

std::string confinedPath(const std::string& folder, const std::string& inside) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path == "/") path.clear();
  return path + std::string(kFolderMark) + inside;
}

int openBeneath(int folder, const std::string& inside, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<unsigned>(flags | O_CLOEXEC);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  // EAGAIN: a rename raced a ".." of the walk; the kernel asks to retry.
  for (int attempt = 0; attempt < kRetriesAfterRace; ++attempt) {
    const long fd = ::syscall(SYS_openat2, folder, inside.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno == ENOSYS || errno == EPERM) return openBeneathStepwise(folder, inside, flags, mode);
    if (errno != EAGAIN) return -1;
  }
  return -1;
}

int openBeneathStepwise(int folder, const std::string& inside, int flags, mode_t mode) {
  std::vector<std::string> steps;
  if (!stepsOf(inside, steps)) return failWith(EXDEV);
  if (steps.empty()) return failWith(ENOENT);
  HeldDescriptor directory(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
  if (directory.get() < 0) return -1;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    const int next =
        ::openat(directory.get(), steps[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return failWith(linkAwareError(directory.get(), steps[i]));
    directory.reset(next);
  }
  HeldDescriptor file(
      ::openat(directory.get(), steps.back().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
  if (file.get() < 0) return failWith(linkAwareError(directory.get(), steps.back()));
  // O_PATH opens a link itself instead of refusing it.
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) return -1;
  if (S_ISLNK(status.st_mode)) return failWith(EXDEV);
  return file.release();
}

int openFile(const std::string& path, int flags, mode_t mode) {
  const std::size_t mark = path.find(kFolderMark);
  if (mark == std::string::npos) return ::open(path.c_str(), flags | O_CLOEXEC, mode);
  const std::string folderPath = mark == 0 ? std::string("/") : path.substr(0, mark);
  HeldDescriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return -1;
  return openBeneath(folder.get(), path.substr(mark + kFolderMark.size()), flags, mode);
}

int openHoldingFolder(const std::string& path, std::string& name) {
  const std::size_t slash = path.rfind('/');
  name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty() || name == "." || name == "..") return failWith(EISDIR);
  return openFile(holderOf(path, slash), O_PATH | O_DIRECTORY);
}

std::string openFailureText(int error) {
  if (error == EXDEV) return "a link or \"..\" on its path leads out of its folder";
  if (error == kNotRegularFile) return "not a regular file";
  return std::strerror(error);
}

}  // namespace platform::os
