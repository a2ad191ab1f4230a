#pragma once
// A zip archive read from a file's bytes with libzip: its members by name
// (letter case ignored, as package part names are), each read whole or
// piece by piece and at most kMaxMemberBytes long. Nothing in a member is
// run or followed. Failures throw Vexaro::Exception naming the file and the
// member.

#include "platform/pellum/WString.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace Vexaro::Xlsx {

inline constexpr std::size_t kMaxMemberBytes = std::size_t{1} << 29;

// True when the bytes start, after ASCII white space, with "PK", the
// signature of a zip archive (a workbook, among others).
bool startsAsZipArchive(std::string_view bytes);

// True when the file at path starts so (its first 512 bytes). It is opened
// as InputFile opens it, without waiting: a file that is not there, is no
// regular file (a FIFO, a device) or cannot be read starts as nothing.
bool fileStartsAsZipArchive(const WString& path);

class ZipPackage;

// One member of a package read from its start, piece by piece; it must not
// outlive its package.
class ZipMember {
 public:
  // Fills buffer with up to size bytes of the member and gives how many, 0
  // at its end; a member that is damaged, or longer or shorter than its
  // directory entry says, throws naming it.
  std::size_t read(char* buffer, std::size_t size);
  // The size its directory entry gives.
  std::size_t size() const { return size_; }

 private:
  friend class ZipPackage;
  struct Close {
    void operator()(zip_file* file) const;
  };
  ZipMember(const ZipPackage& package, std::string name, zip_file* file, std::size_t size);

  const ZipPackage* package_;
  std::string name_;
  std::unique_ptr<zip_file, Close> file_;
  std::size_t size_ = 0;
  std::size_t given_ = 0;
};

class ZipPackage {
 public:
  // The archive at exactly path; a file that is no zip archive throws
  // "File '<path>' is not a workbook: it is no zip archive."
  explicit ZipPackage(const WString& path);
  // The archive of bytes, named path in messages.
  ZipPackage(const WString& path, std::string bytes);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  const WString& path() const { return path_; }
  // The archive's bytes as they were read.
  const std::string& bytes() const { return bytes_; }
  bool has(const std::string& member) const;
  // The member's bytes; a missing member throws naming it.
  std::string read(const std::string& member) const;
  // The member's bytes, or nothing when the archive has no such member.
  std::string readIfPresent(const std::string& member) const;
  // The member to read piece by piece; a missing member throws naming it.
  ZipMember open(const std::string& member) const;

 private:
  friend class ZipMember;
  [[noreturn]] void fail(const std::string& member, const std::string& reason) const;

  WString path_;
  std::string bytes_;  // the archive, which libzip reads in place
  zip* archive_ = nullptr;
};

}  // namespace Vexaro::Xlsx
