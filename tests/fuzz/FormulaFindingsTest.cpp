// The inputs that fuzzing of formulas once found faults with, each kept in
// fuzz/regressions/formula/ beside a .expected file holding the line that
// `kelvo eval` must print for it (the clear error it must give).
#include "examples/host/HostOutput.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "support/TestSourceDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvo {
namespace {

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(FormulaFindingsTest, EachFindingGivesItsExpectedLine) {
  const std::filesystem::path folder = std::filesystem::path(test::sourceDir()) / "fuzz/regressions/formula";
  int cases = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::filesystem::path input = entry.path();
    if (input.extension() == ".expected") continue;
    std::filesystem::path expected = input;
    expected += ".expected";
    ASSERT_TRUE(std::filesystem::exists(expected)) << input << " has no .expected file";
    const FormulaEvaluation evaluation(fromUtf8(fileBytes(input)));
    EXPECT_EQ(toUtf8(host::outcomeLine(evaluation)) + "\n", fileBytes(expected)) << input;
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

}  // namespace
}  // namespace kelvo
