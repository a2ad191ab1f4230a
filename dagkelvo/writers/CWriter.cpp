#include "dagkelvo/writers/CWriter.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

#include "dagkelvo/writers/WriterFileNames.inc"

}  // namespace

CWriter::CWriter(kelvo::Context* context, const std::string& folder, std::int32_t typeCode,
                 std::uint32_t outputKind)
    : context_(context), typeCode_(typeCode), outputKind_(outputKind) {
  for (std::size_t i = 0; i < kTemporaryFileCount; ++i)
    fileNames_[i] = folder + "/" + kWriterTemporaryFiles[i];
}

void CWriter::reset() {
  for (std::size_t i = 0; i < kTemporaryFileCount; ++i) {
    if (!created_.test(i)) continue;
    std::error_code ignored;
    std::filesystem::remove(fileNames_[i], ignored);
  }
  created_.reset();
}

std::string privateWriterFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  return (base / ("kelvo-writer-" + std::to_string(::getpid()))).string();
}
