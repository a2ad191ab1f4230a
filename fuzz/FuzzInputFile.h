#pragma once
// The file through which the reader targets hand each input to a file
// reader: one file in a folder of its own under /tmp, made at the first
// input, rewritten for each one and removed when the program ends.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelvo::fuzz {

class FuzzInputFile {
 public:
  explicit FuzzInputFile(const char* extension) {
    std::string folder = "/tmp/kelvo-fuzz-XXXXXX";
    if (!mkdtemp(folder.data())) std::abort();
    folder_ = folder;
    path_ = folder_ / (std::string("input") + extension);
  }
  ~FuzzInputFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FuzzInputFile(const FuzzInputFile&) = delete;
  FuzzInputFile& operator=(const FuzzInputFile&) = delete;

  // Writes the input as the file's whole content; the file's path (ASCII).
  std::wstring write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path_.wstring();
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

}  // namespace kelvo::fuzz
