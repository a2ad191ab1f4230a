#pragma once
// A new content for a file that takes the file's place whole or not at all.
//
// The bytes go into a new file beside it, in the same folder (reached as
// openFile reaches the file: a confined path stays beneath its folder, see
// ConfinedFile.h); commit flushes that file to the disk (fsync) and renames
// it over the file's name. Until then, and whenever a step fails, the file
// stays as it was, byte for byte, and the new file is removed when the
// object goes. The rename replaces the name only: another hard link of the
// old file keeps the old content, and a symbolic link at the name is
// replaced, never written through. The new file keeps the old one's
// permissions. A name that holds anything but a regular file (a FIFO, a
// device, a socket, a folder, or a link that leads to one) is refused at
// once, without being opened for reading or writing.

#include <string>
#include <string_view>

namespace platform::os {

class FileReplacement {
 public:
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // 0 while every step so far succeeded, else the errno of the first that
  // failed (kNotRegularFile for a name that holds no regular file).
  int error() const { return error_; }
  // Appends bytes to the new content: false when this or an earlier step
  // failed.
  bool write(std::string_view bytes);
  // Puts the new content in place: 0, or the errno of the first failure.
  int commit();

 private:
  int fail(int error);

  int folder_ = -1;
  int file_ = -1;
  std::string name_;
  std::string temporary_;
  int error_ = 0;
};

// Replaces the content of the file at path by bytes, as FileReplacement
// does: 0, or the errno of the failure.
int replaceFileContent(const std::string& path, std::string_view bytes);

}  // namespace platform::os
