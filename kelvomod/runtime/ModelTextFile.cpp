/*
 * Reads a regular file whole, within a size limit, and turns its bytes into UTF-8 model text.
 * readModelTextFile checks the size reported for the open descriptor, reads until end of file
 * while checking the limit again, and hands the bytes to modelTextOfFileBytes. That function picks
 * the encoding from the first bytes; UTF-16 and malformed UTF-8 pass through a wide text, while
 * well-formed UTF-8 keeps its bytes.
 */
#include "kelvomod/runtime/ModelTextFile.h"

#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/os/HeldDescriptor.h"
#include "platform/pellum/Utf8.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelvo {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

std::wstring decodeUtf16(std::string_view bytes, bool bigEndian) {
  std::wstring text;
  text.reserve(bytes.size() / 2 + 1);
  const auto unit = [&](std::size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
    return bigEndian ? (first << 8) | second : (second << 8) | first;
  };
  const std::size_t units = bytes.size() / 2;
  for (std::size_t u = 0; u < units; ++u) {
    const int w = unit(2 * u);
    // The test of u + 1 keeps the look-ahead inside the whole units when a high surrogate comes
    // last.
    if (w >= 0xD800 && w <= 0xDBFF && u + 1 < units) {
      const int low = unit(2 * (u + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        text.push_back(static_cast<wchar_t>(0x10000 + ((w - 0xD800) << 10) + (low - 0xDC00)));
        ++u;
        continue;
      }
    }
    // Only the unpaired surrogate is replaced; the unit after it is decoded on its own in the next
    // round.
    text.push_back(w >= 0xD800 && w <= 0xDFFF ? kReplacement : static_cast<wchar_t>(w));
  }
  if (bytes.size() % 2 != 0) text.push_back(kReplacement);  // a byte left over
  return text;
}

}  // namespace

std::uintmax_t modelFileLimit() {
  constexpr std::uintmax_t kDefault = std::uintmax_t{256} << 20;
  const char* setting = std::getenv("KELVO_MAX_MODEL_BYTES");
  if (!setting || !*setting) return kDefault;
  char* end = nullptr;
  const unsigned long long limit = std::strtoull(setting, &end, 10);
  // Trailing characters, as in "10k", give the default. strtoull negates a number with a minus
  // sign as unsigned, so "-1" would otherwise become a huge limit.
  return *end == '\0' && limit > 0 && setting[0] != '-' ? limit : kDefault;
}

std::wstring modelFileLimitText() {
  const std::uintmax_t limit = modelFileLimit();
  constexpr std::uintmax_t kMiB = std::uintmax_t{1} << 20;
  // 1572864 bytes is one and a half MiB, so it is named in bytes rather than rounded.
  return limit % kMiB == 0 ? std::to_wstring(limit / kMiB) + L" MiB"
                           : std::to_wstring(limit) + L" bytes";
}

std::string modelTextOfFileBytes(std::string bytes) {
  const std::string_view view = bytes;
  if (view.size() > 2) {
    const auto b0 = static_cast<unsigned char>(view[0]);
    const auto b1 = static_cast<unsigned char>(view[1]);
    if (b0 == 0xFF && b1 == 0xFE) return encodeModelText(decodeUtf16(view.substr(2), false));
    if (b0 == 0xFE && b1 == 0xFF) return encodeModelText(decodeUtf16(view.substr(2), true));
    if (b0 != 0 && b1 == 0) return encodeModelText(decodeUtf16(view, false));
    if (b0 == 0 && b1 != 0) return encodeModelText(decodeUtf16(view, true));
  }
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  const std::size_t mark = view.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0;
  // The view points into bytes, so the mark is erased only after the last use of the view.
  if (!Vexaro::isValidUtf8(view.substr(mark))) return encodeModelText(fromUtf8(view.substr(mark)));
  bytes.erase(0, mark);
  return bytes;
}

ModelFileStatus readModelTextFile(const std::filesystem::path& path, std::string& text) {
  // Opened without waiting, so that a FIFO or a device is refused instead
  // of waited on.
  const platform::os::HeldDescriptor file(
      ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  // Asking the descriptor rather than the path makes the check apply to the very file that is
  // read.
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return ModelFileStatus::cannotOpen;
  const auto size = static_cast<std::uintmax_t>(status.st_size);
  const std::uintmax_t limit = modelFileLimit();
  if (size > limit) return ModelFileStatus::tooLarge;
  // The bytes are read straight into their string: first as many as the
  // size taken, plus one that shows whether the file grew since; a file
  // that grew is read on in chunks, and the limit holds for it too.
  std::string bytes;
  std::size_t read = 0;
  // For a 10-byte file the first read asks for 11 and gets 10; the next returns 0 and ends the
  // loop.
  std::size_t wanted = static_cast<std::size_t>(size) + 1;
  for (;;) {
    bytes.resize(read + wanted);
    const ssize_t got = ::read(file.get(), bytes.data() + read, wanted);
    // An interrupted read changed neither count, so the same request is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ModelFileStatus::cannotOpen;
    read += static_cast<std::size_t>(got);
    // Stopping here bounds the buffer for a file that keeps growing.
    if (read > limit) return ModelFileStatus::tooLarge;
    if (got == 0) break;
    wanted = std::size_t{1} << 16;
  }
  // Drops the part of the buffer that no read filled.
  bytes.resize(read);
  text = modelTextOfFileBytes(std::move(bytes));
  return ModelFileStatus::ok;
}

}  // namespace kelvo
