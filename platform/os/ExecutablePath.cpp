/*
 * Reads the /proc/self/exe link, turning a failure into an empty string instead of an exception.
 */
#include "platform/os/ExecutablePath.h"

#include <filesystem>
#include <system_error>

namespace platform::os {

std::string executablePath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace platform::os
