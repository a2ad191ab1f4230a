#pragma once
// An input file opened for reading. Exactly the given path is opened
// (nothing is put in front of it; a confined path beneath its folder, see
// platform/os/ConfinedFile.h); it must be a regular file of at most
// maxFileBytes. Failures throw Vexaro::Exception naming the file.

#include "platform/pellum/WString.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Vexaro {

inline constexpr std::size_t maxFileBytes = std::size_t{1} << 30;

class InputFile {
 public:
  explicit InputFile(const WString& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const WString& path() const { return path_; }
  // The size when it was opened.
  std::size_t size() const { return size_; }
  // Reads the next bytes into buffer; 0 at the end. Throws when the file
  // has grown past the limit since it was opened.
  std::size_t read(char* buffer, std::size_t capacity);
  // Goes back to the first byte.
  void rewind();

 private:
  [[noreturn]] void fail(const std::string& reason) const;

  WString path_;
  int fd_ = -1;
  std::size_t size_ = 0;
  std::size_t consumed_ = 0;
};

// The whole file at path.
std::string readFileBytes(const WString& path);

// The bytes without a leading UTF-8 byte-order mark.
std::string_view withoutByteOrderMark(std::string_view bytes);

}  // namespace Vexaro
