#pragma once
// The whole content of a file as bytes; empty for a file that cannot be read.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvo::test {

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace kelvo::test
