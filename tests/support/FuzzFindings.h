#pragma once
// The inputs that fuzzing of one target once found faults with, each kept
// in fuzz/regressions/TARGET/ beside a .expected file holding what the
// system must give for it (the clear error).

#include "support/TestSourceDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo::test {

struct FuzzFinding {
  std::filesystem::path input;
  std::string bytes;     // the input
  std::string expected;  // its .expected file; empty when there is none
  bool hasExpected = false;
};

inline std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The findings of target ("formula", "model", ...), in no particular order.
inline std::vector<FuzzFinding> fuzzFindings(const std::string& target) {
  std::vector<FuzzFinding> findings;
  const std::filesystem::path folder =
      std::filesystem::path(sourceDir()) / "fuzz/regressions" / target;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::filesystem::path input = entry.path();
    if (input.extension() == ".expected") continue;
    std::filesystem::path expected = input;
    expected += ".expected";
    FuzzFinding finding{input, fileBytes(input), {}, std::filesystem::exists(expected)};
    if (finding.hasExpected) finding.expected = fileBytes(expected);
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace kelvo::test
