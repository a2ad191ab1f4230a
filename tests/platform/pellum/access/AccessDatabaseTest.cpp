#include "platform/pellum/Exception.h"
#include "platform/pellum/Reader.h"
#include "support/SourceResults.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using namespace Vexaro;
using kelvo::test::cellsText;
using kelvo::test::failureOf;

// No Debian package ships an Access file whose licence lets it be kept here,
// and no Debian tool writes one: the reader's failures are what is tested.
TEST(AccessDatabase, FailsClearlyOnWhatIsNoAccessTable) {
  kelvo::test::TempDirectory directory;
  const std::filesystem::path text = directory.path() / "text.mdb";
  std::ofstream(text) << std::string(8192, 'x');
  const std::filesystem::path empty = directory.path() / "empty.accdb";
  std::ofstream{empty};
  const WString textPath(text.wstring()), emptyPath(empty.wstring()),
      missing((directory.path() / "no.mdb").wstring());
  EXPECT_EQ(failureOf([&] { Reader::msAccessDatabase(textPath, L"t", L""); }),
            "File '" + text.string() + "' is not an Access database.");
  EXPECT_EQ(failureOf([&] { Reader::msAccessDatabase(emptyPath, L"t", L""); }),
            "File '" + empty.string() + "' is not an Access database.");
  EXPECT_NE(failureOf([&] { Reader::msAccessDatabase(missing, L"t", L""); }).find("no.mdb"),
            std::string::npos);
  EXPECT_EQ(failureOf([&] { Reader::msAccessDatabase(textPath, L"", L""); }),
            "An Access source needs the name of a table as its selection.");
}

}  // namespace
