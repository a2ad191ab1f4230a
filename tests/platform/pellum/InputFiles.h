#pragma once
// Input files written for one test into a directory of its own.

#include "platform/pellum/WString.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <string>
#include <string_view>

namespace pellum::test {

class InputFiles {
 public:
  // Writes bytes to a file of the given name and returns its path.
  Vexaro::WString write(const std::string& name, std::string_view bytes) const {
    const auto file = directory_.path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return pathOf(name);
  }
  Vexaro::WString pathOf(const std::string& name) const {
    return Vexaro::WString((directory_.path() / name).wstring());
  }
  const std::filesystem::path& directory() const { return directory_.path(); }

 private:
  kelvo::test::TempDirectory directory_;
};

}  // namespace pellum::test
