#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kelvomod/engine/input/DataFilePath.h"
#include "platform/pellum/Exception.h"
#include "support/TempDirectory.h"

namespace Vexaro::Kelvo {
namespace {

std::wstring wideOfPath(const std::filesystem::path& path) { return path.wstring(); }

TEST(DataFilePath, JoinsRelativeConnectionsToTheFolderWithASeparator) {
  const kelvo::test::TempDirectory data;
  const std::filesystem::path folder = std::filesystem::canonical(data.path());
  const std::wstring expected = wideOfPath(folder / "sales.csv");
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder), L"sales.csv", L"s"), expected);
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder) + L"/", L"sales.csv", L"s"), expected);
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder), L"res\\out.csv", L"s"),
            wideOfPath(folder / "res" / "out.csv"));
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder), wideOfPath(folder / "a.csv"), L"s"),
            wideOfPath(folder / "a.csv"));
  EXPECT_EQ(confinedDataFilePath(wideOfPath(folder), L"sub/../b.csv", L"s"),
            wideOfPath(folder / "b.csv"));
}

TEST(DataFilePath, RefusesEveryConnectionThatLeavesTheFolder) {
  const kelvo::test::TempDirectory data;
  const std::filesystem::path folder = data.path() / "data";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory_symlink("/etc", folder / "link");
  for (const wchar_t* connection :
       {L"../a.csv", L"/etc/passwd", L"C:\\x\\sales.csv", L"C:sales.csv",
        L"\\\\srv\\share\\sales.csv", L"..\\a.csv", L"link/passwd", L".", L"res/../../a.csv"}) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(connection)));
    try {
      confinedDataFilePath(wideOfPath(folder), connection, L"sales");
      ADD_FAILURE() << "not refused";
    } catch (const Vexaro::Exception& e) {
      EXPECT_STREQ(e.what(), "Data source 'sales' lies outside the data folder.");
    }
  }
}

}  // namespace
}  // namespace Vexaro::Kelvo
