#pragma once
// Where the source tree is, for tests that read shipped example or fixture files.

#include <cstdlib>
#include <string>

namespace kelvo::test {

inline std::string sourceDir() {
  const char* dir = std::getenv("KELVO_SOURCE_DIR");
  return dir ? dir : ".";
}

}  // namespace kelvo::test
