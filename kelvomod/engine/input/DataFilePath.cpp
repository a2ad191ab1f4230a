#include "kelvomod/engine/input/DataFilePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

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

}  // namespace

std::wstring confinedDataFilePath(const std::wstring& dataPath, const std::wstring& connection,
                                  const std::wstring& sourceName) {
  std::string text = toUtf8(connection);
  std::replace(text.begin(), text.end(), '\\', '/');
  if (hasDriveOrNetworkRoot(text)) throwOutsideDataFolder(sourceName);
  std::error_code error;
  const fs::path given = dataPath.empty() ? fs::current_path(error) : fs::path(toUtf8(dataPath));
  const fs::path folder = fs::weakly_canonical(fs::absolute(given, error), error);
  if (error) throwOutsideDataFolder(sourceName);
  const fs::path named(text);
  const fs::path file = fs::weakly_canonical(named.is_absolute() ? named : folder / named, error);
  if (error) throwOutsideDataFolder(sourceName);
  const fs::path inside = file.lexically_relative(folder);
  if (inside.empty() || *inside.begin() == ".." || inside == ".")
    throwOutsideDataFolder(sourceName);
  std::wstring wide;
  if (!decodeUtf8(file.string(), wide)) throwOutsideDataFolder(sourceName);
  return wide;
}

}  // namespace Vexaro::Kelvo
