#pragma once
// Files opened inside a folder by the kernel's own rule, so that no link,
// dangling or not, and no ".." leads out of it.
//
// A confined path names a file inside a folder in one text: the folder,
// "//", then the file's path inside it, e.g. "/srv/data//sub/sales.csv".
// To anything else that opens it, the text is the plain path of the same
// file (POSIX reads "//" as "/"); openFile opens it beneath its folder:
// openat2 with RESOLVE_BENEATH from the folder's descriptor, so that a link
// is followed only while it stays inside. Where the kernel or a sandbox
// refuses openat2 (ENOSYS, EPERM), the path is walked one component at a
// time with O_NOFOLLOW, so that no link is followed at all. Any path
// without "//" is opened as it is.

#include <cerrno>
#include <string>
#include <sys/types.h>

namespace platform::os {

// The confined path of inside (relative, lexically normal) in folder.
std::string confinedPath(const std::string& folder, const std::string& inside);

// open(2) of path with flags (O_CLOEXEC added) and mode, beneath its folder
// when path is a confined path: the descriptor, or -1 with errno set; EXDEV
// when the path leads out of its folder.
int openFile(const std::string& path, int flags, mode_t mode = 0);

// Opens (O_PATH) the folder that holds the file at path, reached as
// openFile reaches the file, and sets name to the file's name there: the
// descriptor, or -1 with errno set (EISDIR when path ends in no name).
int openHoldingFolder(const std::string& path, std::string& name);

// The ways openFile opens inside beneath the open folder: the kernel's
// resolution, and the walk it falls back on (exposed for tests).
int openBeneath(int folder, const std::string& inside, int flags, mode_t mode);
int openBeneathStepwise(int folder, const std::string& inside, int flags, mode_t mode);

// The error of a file that is there but is no regular file (a FIFO, a
// device, a socket, a folder): what open(2) answers for a FIFO or a socket
// that cannot be opened.
inline constexpr int kNotRegularFile = ENXIO;

// strerror(error), with EXDEV read as leaving the folder and
// kNotRegularFile as "not a regular file".
std::string openFailureText(int error);

}  // namespace platform::os
