/*
 * Opens a workbook's bytes as a read-only zip archive and hands out its members, whole or piece by
 * piece. The package keeps the bytes for as long as the archive is open, because libzip reads
 * straight from them. Opening a member checks its stated size, and the resulting ZipMember counts
 * what it delivers against that size. A caller must read until 0 comes back, since only then is a
 * member that is too short noticed.
 */
#include "platform/pellum/xlsx/ZipPackage.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Utf8.h"

#include "platform/pellum/xlsx/XlsxLibraries.h"

#include <utility>

namespace Vexaro::Xlsx {

// Looks only for PK after leading blanks; whether the archive is sound shows when a ZipPackage is
// built.
bool startsAsZipArchive(std::string_view bytes) {
  const std::size_t first = bytes.find_first_not_of(" \t\n\v\f\r");
  return first != std::string_view::npos && bytes.substr(first, 2) == "PK";
}

// Judges by the first 512 bytes at most; a file that raises an Exception counts as no archive.
bool fileStartsAsZipArchive(const WString& path) {
  char head[512];
  try {
    InputFile file(path);
    return startsAsZipArchive(std::string_view(head, file.read(head, sizeof head)));
  } catch (const Exception&) {
    return false;
  }
}

ZipPackage::ZipPackage(const WString& path) : ZipPackage(path, readFileBytes(path)) {}

ZipPackage::ZipPackage(const WString& path, std::string bytes)
    : path_(path), bytes_(std::move(bytes)) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which bytes_ owns.
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  if (source != nullptr) {
    // On success the archive takes over the source; on failure it is still ours and must be freed
    // here.
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive_ == nullptr) zip_source_free(source);
  }
  zip_error_fini(&error);
  if (archive_ == nullptr)
    throw Exception("File " + Vexaro::quoted(path_) + " is not a workbook: it is no zip archive.",
                    InvalidData);
}

// Discarding closes the archive without writing anything back.
ZipPackage::~ZipPackage() { zip_discard(archive_); }

bool ZipPackage::has(const std::string& member) const {
  return zip_name_locate(archive_, member.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_UTF_8) >= 0;
}

std::string ZipPackage::read(const std::string& member) const {
  ZipMember reader = open(member);
  // One byte more than announced lets the reader tell a member that is
  // longer than its directory entry says.
  std::string content(reader.size() + 1, '\0');
  std::size_t filled = 0;
  // The spare byte keeps the requested size above 0 until the end: for 10 bytes the buffer has 11,
  // so the last call asks for 1 and gets 0. An eleventh byte would make the reader throw.
  while (const std::size_t got = reader.read(content.data() + filled, content.size() - filled))
    filled += got;
  content.resize(filled);
  return content;
}

std::string ZipPackage::readIfPresent(const std::string& member) const {
  return has(member) ? read(member) : std::string();
}

ZipMember ZipPackage::open(const std::string& member) const {
  const zip_int64_t index =
      zip_name_locate(archive_, member.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_UTF_8);
  if (index < 0) fail(member, "is missing");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE))
    fail(member, "cannot be read");
  // Checked before anything is read, as read() allocates the stated size up front.
  if (stat.size > kMaxMemberBytes)
    fail(member, "is larger than " + std::to_string(kMaxMemberBytes) + " bytes");
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr)
    fail(member, "cannot be read (its compression or encryption is not supported)");
  return ZipMember(*this, member, file, static_cast<std::size_t>(stat.size));
}

ZipMember::ZipMember(const ZipPackage& package, std::string name, zip_file* file, std::size_t size)
    : package_(&package), name_(std::move(name)), file_(file), size_(size) {}

void ZipMember::Close::operator()(zip_file* file) const { zip_fclose(file); }

// A result of 0 is taken as the end of the member, so asking for 0 bytes earlier would report it
// as too short.
std::size_t ZipMember::read(char* buffer, std::size_t size) {
  // libzip checks the checksum at the end.
  const zip_int64_t got = zip_fread(file_.get(), buffer, size);
  if (got < 0) package_->fail(name_, "is damaged");
  given_ += static_cast<std::size_t>(got);
  if (given_ > size_) package_->fail(name_, "is longer than its directory entry says");
  if (got == 0 && given_ != size_)
    package_->fail(name_, "is shorter than its directory entry says");
  return static_cast<std::size_t>(got);
}

void ZipPackage::fail(const std::string& member, const std::string& reason) const {
  throw Exception(
      "Member '" + member + "' of workbook " + Vexaro::quoted(path_) + " " + reason + ".",
      InvalidData);
}

}  // namespace Vexaro::Xlsx
