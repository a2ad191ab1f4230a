#include "kelvomod/engine/input/DataFilePath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/os/ConfinedFile.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Kelvo {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void throwOutsideDataFolder(const std::wstring& sourceName) {
  throw Vexaro::Exception(
      "Data source " + Vexaro::quoted(sourceName) + " lies outside the data folder.",
      Vexaro::InvalidData);
}

bool hasDriveOrNetworkRoot(const std::string& text) {
  const bool drive =
      text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
  return drive || text.rfind("//", 0) == 0;
}

// The path of named inside folder, lexically: empty when it leads out. An
// absolute name counts inside when it lies in the folder as resolved or as
// given (which may pass through a link).
fs::path insidePath(const fs::path& named, const fs::path& folder, const fs::path& given) {
  fs::path inside = named.lexically_normal();
  if (inside.is_absolute()) {
    inside = inside.lexically_relative(folder);
    if (inside.empty() || *inside.begin() == "..")
      inside = named.lexically_normal().lexically_relative(given);
  }
  if (inside.empty() || inside == "." || *inside.begin() == "..") return fs::path();
  return inside;
}

// False when the kernel, resolving the path beneath its folder, finds that
// it leads out (through a link, dangling or not). A file that does not exist
// yet passes: it is made where its writer opens it, beneath the folder too.
bool staysInside(const std::string& confined) {
  const int fd = platform::os::openFile(confined, O_PATH);
  if (fd >= 0) ::close(fd);
  return fd >= 0 || errno != EXDEV;
}

}  // namespace

std::wstring confinedDataFilePath(const std::wstring& dataPath, const std::wstring& connection,
                                  const std::wstring& sourceName) {
  std::string text = toUtf8(connection);
  std::replace(text.begin(), text.end(), '\\', '/');
  if (hasDriveOrNetworkRoot(text)) throwOutsideDataFolder(sourceName);
  std::error_code error;
  const fs::path given = dataPath.empty() ? fs::current_path(error) : fs::path(pathBytes(dataPath));
  const fs::path absolute = fs::absolute(given, error).lexically_normal();
  const fs::path folder = fs::weakly_canonical(absolute, error);
  if (error) throwOutsideDataFolder(sourceName);
  const fs::path inside = insidePath(fs::path(text), folder, absolute);
  if (inside.empty()) throwOutsideDataFolder(sourceName);
  const std::string confined = platform::os::confinedPath(folder.string(), inside.string());
  if (!staysInside(confined)) throwOutsideDataFolder(sourceName);
  return pathText(confined);
}

}  // namespace Vexaro::Kelvo
