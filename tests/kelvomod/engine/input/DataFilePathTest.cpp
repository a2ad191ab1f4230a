/*
 * Checks how a data source's connection text becomes a path confined to a data folder, and how
 * that path behaves when it is later read or written. Each test starts from a fresh temporary root
 * holding a data folder and a sibling outside folder, then plants links between the two. Accepted
 * connections are compared as exact strings, and refused ones by their exception message. The
 * outside folder is listed afterwards to show that nothing was created there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kelvomod/engine/input/DataFilePath.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/FrameText.h"
#include "platform/pellum/InputFile.h"
#include "support/TempDirectory.h"

namespace Vexaro::Kelvo {
namespace {

namespace fs = std::filesystem;

std::wstring wideOfPath(const fs::path& path) { return path.wstring(); }

// The confined path of inside in folder: "<folder>//<inside>".
std::wstring confinedIn(const fs::path& folder, const std::string& inside) {
  // The doubled slash is part of the compared string: a result joined with a single slash would
  // fail, although both spell the same file.
  return wideOfPath(folder) + L"//" + fs::path(inside).wstring();
}

// Directory iteration has no fixed order, so comparing the result with a literal list is reliable
// only while the folder holds at most one entry.
std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

// A file that cannot be opened gives an empty string, so compare with non-empty content to prove
// that it exists.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A data folder beside an outside folder that holds one file.
class DataFilePath : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder() / "sub");
    fs::create_directories(outside());
    std::ofstream(outside() / "secret.csv") << "secret";
    std::ofstream(folder() / "sub" / "b.csv") << "inside";
  }
  // Canonical, because the confined path comes back with the folder's links resolved; a temporary
  // root reached through a link would otherwise break the string comparisons. The root must
  // already exist, or canonical throws.
  fs::path folder() const { return fs::canonical(root_.path()) / "data"; }
  fs::path outside() const { return fs::canonical(root_.path()) / "outside"; }

 private:
  kelvo::test::TempDirectory root_;
};

TEST_F(DataFilePath, JoinsRelativeConnectionsToTheFolderWithASeparator) {
  // A relative link target is resolved from the link's own directory, so this leads to sub/b.csv
  // inside the data folder.
  fs::create_symlink("sub/b.csv", folder() / "same.csv");
  fs::create_directory_symlink("sub", folder() / "alias");
  const std::wstring expected = confinedIn(folder(), "sales.csv");
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), L"sales.csv", L"s"), expected);
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()) + L"/", L"sales.csv", L"s"), expected);
  // A backslash counts as a separator, and neither res nor out.csv has to exist.
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), L"res\\out.csv", L"s"),
            confinedIn(folder(), "res/out.csv"));
  // An absolute path inside the folder is made relative to it.
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), wideOfPath(folder() / "a.csv"), L"s"),
            confinedIn(folder(), "a.csv"));
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), wideOfPath(folder() / "sub/../a.csv"), L"s"),
            confinedIn(folder(), "a.csv"));
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), L"sub/../b.csv", L"s"),
            confinedIn(folder(), "b.csv"));
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), L"./sub//b.csv", L"s"),
            confinedIn(folder(), "sub/b.csv"));
  // Links that stay inside the folder are kept.
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), L"same.csv", L"s"),
            confinedIn(folder(), "same.csv"));
  // The result keeps the spelling alias/b.csv and does not become sub/b.csv.
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder()), L"alias/b.csv", L"s"),
            confinedIn(folder(), "alias/b.csv"));
  // A folder given through a link confines to where it leads.
  fs::create_directory_symlink(folder(), outside() / "via");
  EXPECT_EQ(confinedDataFilePath(wideOfPath(outside() / "via"),
                                 wideOfPath(outside() / "via" / "sub" / "b.csv"), L"s"),
            confinedIn(folder(), "sub/b.csv"));
}

TEST_F(DataFilePath, RefusesEveryConnectionThatLeavesTheFolder) {
  fs::create_directory_symlink("/etc", folder() / "link");
  fs::create_directory_symlink(outside(), folder() / "out");
  fs::create_symlink(outside() / "secret.csv", folder() / "secret.csv");
  fs::create_symlink(outside() / "new.csv", folder() / "dangling.csv");
  // Resolved from the data folder, this target is new.csv in the outside folder, which does not
  // exist.
  fs::create_symlink("../outside/new.csv", folder() / "relative.csv");
  fs::create_symlink(outside() / "gone" / "new.csv", folder() / "sub" / "deep.csv");
  // In res/../../a.csv the first .. cancels res and the second climbs above the folder. The folder
  // itself, given as a dot, is refused too.
  for (const std::wstring& connection : std::vector<std::wstring>{
           L"../a.csv", L"/etc/passwd", L"C:\\x\\sales.csv", L"C:sales.csv",
           L"\\\\srv\\share\\sales.csv", L"..\\a.csv", L"link/passwd", L".", L"res/../../a.csv",
           L"sub/../../outside/secret.csv", L"out/secret.csv", L"out/new.csv", L"secret.csv",
           L"dangling.csv", L"relative.csv", L"sub/deep.csv", wideOfPath(folder() / "dangling.csv"),
           wideOfPath(outside() / "new.csv")}) {
    SCOPED_TRACE(::testing::PrintToString(connection));
    try {
      confinedDataFilePath(wideOfPath(folder()), connection, L"sales");
      ADD_FAILURE() << "not refused";
    } catch (const Vexaro::Exception& e) {
      EXPECT_STREQ(e.what(), "Data source 'sales' lies outside the data folder.");
    }
  }
  // Checking the dangling links must not have created their target new.csv.
  EXPECT_EQ(listing(outside()), std::vector<std::string>{"secret.csv"});
}

// A link planted after the connection was accepted does not lead out
// either: the file is opened beneath the folder when it is read, and
// replaced beneath it when it is written.
TEST_F(DataFilePath, TheFileIsOpenedBeneathTheFolderWhenItIsUsed) {
  // Both paths are obtained before any link exists, so the refusals below come from the read and
  // the write themselves.
  const std::wstring later = confinedDataFilePath(wideOfPath(folder()), L"later.csv", L"s");
  const std::wstring deeper = confinedDataFilePath(wideOfPath(folder()), L"sub/b.csv", L"s");
  fs::create_symlink(outside() / "secret.csv", folder() / "later.csv");
  // The real directory has to go first, since a link cannot be created under a name already in
  // use.
  fs::remove_all(folder() / "sub");
  fs::create_directory_symlink(outside(), folder() / "sub");
  for (const std::wstring& path : {later, deeper}) {
    SCOPED_TRACE(::testing::PrintToString(path));
    try {
      readFileBytes(path);
      ADD_FAILURE() << "read";
    } catch (const Vexaro::Exception& e) {
      // The text matters for sub/b.csv: the outside folder has no b.csv, so a plain missing-file
      // error would also throw.
      EXPECT_NE(std::string(e.what()).find("leads out of its folder"), std::string::npos)
          << e.what();
    }
  }
  // A write replaces the link planted at the file's name, never the file it
  // leads to; one through a linked folder is refused.
  EXPECT_NO_THROW(writeFileBytes(later, "mine"));
  EXPECT_FALSE(fs::is_symlink(folder() / "later.csv"));
  EXPECT_EQ(contentOf(folder() / "later.csv"), "mine");
  EXPECT_THROW(writeFileBytes(deeper, "escaped"), Vexaro::Exception);
  // A write that followed the linked folder would have left b.csv here.
  EXPECT_EQ(listing(outside()), std::vector<std::string>{"secret.csv"});
  EXPECT_EQ(contentOf(outside() / "secret.csv"), "secret");
}

}  // namespace
}  // namespace Vexaro::Kelvo
