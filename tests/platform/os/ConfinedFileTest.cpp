#include "platform/os/ConfinedFile.h"

#include "LinkedDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform::os {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

using ConfinedFileTest = LinkedDataFolder;

// Every way out is refused by the kernel's walk and by the fallback walk,
// for reading and for creating, and nothing appears outside; links that stay
// inside are followed by the kernel's walk only (the fallback follows none).
TEST_F(ConfinedFileTest, NoLinkOrDotDotLeadsOutOfTheFolder) {
  const struct {
    const char* inside;
    bool kernelOpens;
    bool stepwiseOpens;
  } cases[] = {
      {"in.csv", true, true},
      {"sub/in.csv", true, true},
      {"./sub//in.csv", true, true},
      {"alias/in.csv", true, false},
      {"same.csv", true, false},
      {"dangling.csv", false, false},
      {"relative.csv", false, false},
      {"secret.csv", false, false},
      {"out/new.csv", false, false},
      {"out/secret.csv", false, false},
      {"../outside/new.csv", false, false},
      {"sub/../../outside/new.csv", false, false},
  };
  const int folder = ::open(data().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  for (const auto& test : cases) {
    SCOPED_TRACE(test.inside);
    for (const int flags : {O_RDONLY, O_WRONLY | O_CREAT}) {
      for (const bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise ? "stepwise" : "kernel");
        const int fd = stepwise ? openBeneathStepwise(folder, test.inside, flags, 0644)
                                : openBeneath(folder, test.inside, flags, 0644);
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (stepwise ? test.stepwiseOpens : test.kernelOpens) {
          EXPECT_GE(fd, 0) << std::strerror(error);
        } else {
          EXPECT_LT(fd, 0);
          EXPECT_EQ(error, EXDEV) << std::strerror(error);
        }
      }
    }
  }
  ::close(folder);
  EXPECT_EQ(listing(outside()), std::vector<std::string>{"secret.csv"});
  EXPECT_EQ(contentOf(outside() / "secret.csv"), "secret");
}

TEST_F(ConfinedFileTest, ConfinedPathsOpenBeneathTheirFolderAndReadAsPlainPaths) {
  EXPECT_EQ(confined("sub/in.csv"), data().string() + "//sub/in.csv");
  EXPECT_EQ(confinedPath("/", "etc/passwd"), "//etc/passwd");
  EXPECT_EQ(confinedPath("/srv/data/", "a.csv"), "/srv/data//a.csv");
  // Anything else opening the text opens the same file.
  EXPECT_EQ(contentOf(confined("sub/in.csv")), "deeper");

  // A path without the folder mark is opened as it is, links followed.
  const int plain = openFile((data() / "secret.csv").string(), O_RDONLY);
  EXPECT_GE(plain, 0);
  if (plain >= 0) ::close(plain);
  EXPECT_EQ(openFailureText(EXDEV), "a link or \"..\" on its path leads out of its folder");
}

}  // namespace
}  // namespace platform::os
