// A replacement takes the file's place whole or not at all: whatever fails,
// the earlier file keeps every byte and no new file is left beside it.

#include "platform/os/FileReplacement.h"

#include "platform/os/ConfinedFile.h"

#include "LinkedDataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/BoundedChild.h"
#include "support/FileText.h"

namespace platform::os {
namespace {

namespace fs = std::filesystem;

using kelvo::test::fileText;

class FileReplacementTest : public LinkedDataFolder {
 protected:
  void expectNoTemporaryFile() const {
    for (const auto& entry : fs::recursive_directory_iterator(root()))
      EXPECT_EQ(entry.path().filename().string().find(".kelvo-"), std::string::npos)
          << entry.path();
  }
};

// Each name inside the folder: what the replacement answers, and what the
// name holds afterwards. A FIFO, or a link to one, is refused without
// being opened: the child would hang at its deadline otherwise.
TEST_F(FileReplacementTest, EachKindOfNameIsReplacedOrRefusedAtOnce) {
  const struct {
    const char* inside;
    int error;
    const char* contentAfter;  // null: not a regular file afterwards
  } cases[] = {
      {"sub/new.csv", 0, "new"},
      {"sub/in.csv", 0, "new"},
      // Links are replaced, never written through, whether they stay
      // inside, lead out or lead nowhere.
      {"same.csv", 0, "new"},
      {"secret.csv", 0, "new"},
      {"dangling.csv", 0, "new"},
      {"out/new.csv", EXDEV, nullptr},
      {"missing/new.csv", ENOENT, nullptr},
      {"pipe.csv", kNotRegularFile, nullptr},
      {"to-pipe.csv", kNotRegularFile, nullptr},
      {"sub", kNotRegularFile, nullptr},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.inside);
    const kelvo::test::ChildEnd end = kelvo::test::runBounded(
        [&](std::string&) { return replaceFileContent(confined(test.inside), "new"); });
    ASSERT_FALSE(end.timedOut);
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exitStatus, test.error) << std::strerror(end.exitStatus);
    const fs::path name = data() / test.inside;
    if (test.contentAfter) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
      EXPECT_EQ(fileText(name), test.contentAfter);
    }
  }
  EXPECT_EQ(fileText(data() / "in.csv"), "inside");
  EXPECT_TRUE(fs::is_fifo(data() / "pipe.csv"));
  EXPECT_TRUE(fs::is_symlink(data() / "to-pipe.csv"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside()), fs::directory_iterator()), 1);
  EXPECT_EQ(fileText(outside() / "secret.csv"), "secret");
  EXPECT_EQ(openFailureText(kNotRegularFile), "not a regular file");
  expectNoTemporaryFile();
}

// The new file keeps the permissions of the one it replaces; a hard link
// outside the folder to the same file keeps the old content.
TEST_F(FileReplacementTest, TheNameIsReplacedNotTheFileBehindIt) {
  fs::permissions(data() / "in.csv", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_hard_link(data() / "in.csv", outside() / "linked.csv");
  EXPECT_EQ(replaceFileContent(confined("in.csv"), "replaced"), 0);
  EXPECT_EQ(fileText(data() / "in.csv"), "replaced");
  EXPECT_EQ(fs::status(data() / "in.csv").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fileText(outside() / "linked.csv"), "inside");
  EXPECT_EQ(fs::hard_link_count(outside() / "linked.csv"), 1u);
  expectNoTemporaryFile();
}

// A content that the file system cannot take whole (a file-size limit:
// EFBIG) leaves the earlier file byte for byte, written at once or in
// parts, and a replacement never committed leaves it too.
TEST_F(FileReplacementTest, AFailedOrAbandonedReplacementLeavesTheEarlierFile) {
  const std::string earlier(120, 'e');
  std::ofstream(data() / "out.csv", std::ios::binary) << earlier;
  const std::string large(64 * 1024, 'n');
  const kelvo::test::ChildBounds limited{2, 4096};
  const kelvo::test::ChildEnd whole = kelvo::test::runBounded(
      [&](std::string&) { return replaceFileContent(confined("out.csv"), large); }, limited);
  ASSERT_TRUE(whole.exited);
  EXPECT_EQ(whole.exitStatus, EFBIG);
  const kelvo::test::ChildEnd parts = kelvo::test::runBounded(
      [&](std::string& report) {
        FileReplacement replacement(confined("out.csv"));
        for (int i = 0; i < 64 && replacement.write(large.substr(0, 1024)); ++i) {
        }
        report = "after the writes " + std::to_string(replacement.error());
        return replacement.commit();
      },
      limited);
  ASSERT_TRUE(parts.exited);
  EXPECT_EQ(parts.output, "after the writes " + std::to_string(EFBIG));
  EXPECT_EQ(parts.exitStatus, EFBIG);
  {
    FileReplacement abandoned(confined("out.csv"));
    EXPECT_TRUE(abandoned.write("abandoned"));
  }
  EXPECT_EQ(fileText(data() / "out.csv"), earlier);
  expectNoTemporaryFile();
}

}  // namespace
}  // namespace platform::os
