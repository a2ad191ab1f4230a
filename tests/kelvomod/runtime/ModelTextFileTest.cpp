#include "kelvomod/runtime/ModelTextFile.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace kelvo;

namespace {

std::string bytes(std::initializer_list<unsigned char> b) {
  return std::string(b.begin(), b.end());
}

class ModelFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp.path().empty()); }

  std::filesystem::path write(const std::string& name, const std::string& content) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  test::TempDirectory temp;
  const std::filesystem::path& dir = temp.path();
};

}  // namespace

TEST(ModelTextDecoding, TheFirstTwoBytesChooseTheEncoding) {
  const struct {
    std::string bytes;
    std::wstring text;
  } cases[] = {
      {bytes({0xFF, 0xFE, 'a', 0, 'b', 0}), L"ab"},             // UTF-16 LE, mark skipped
      {bytes({0xFE, 0xFF, 0, 'a', 0, 'b'}), L"ab"},             // UTF-16 BE, mark skipped
      {bytes({'{', 0, '}', 0}), L"{}"},                         // LE without a mark
      {bytes({0, '{', 0, '}'}), L"{}"},                         // BE without a mark
      {bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), L"\U0001F600"},  // a surrogate pair
      {bytes({0xFF, 0xFE, 0x00, 0xDE, 'x', 0}), L"\uFFFDx"},    // an unpaired low surrogate
      {bytes({0xFF, 0xFE, 'x', 0, 'y'}), L"x\uFFFD"},           // an odd byte left over
      {"{\"a\":\"\xC3\xA9\"}", L"{\"a\":\"\u00E9\"}"},          // UTF-8
      {"\xEF\xBB\xBF{}", L"{}"},                                // UTF-8 mark skipped
      {bytes({0xFF, 0xFE}), L"\uFFFD\uFFFD"},  // two bytes are never UTF-16
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeModelText(c.bytes), c.text) << c.bytes.size();
}

TEST_F(ModelFileTest, ReadsARegularFileWhole) {
  std::wstring text;
  ASSERT_EQ(readModelTextFile(write("m.json", bytes({0xFF, 0xFE, '{', 0, '}', 0})), text),
            ModelFileStatus::ok);
  EXPECT_EQ(text, L"{}");
  EXPECT_EQ(readModelTextFile(dir / "missing.json", text), ModelFileStatus::cannotOpen);
  EXPECT_EQ(readModelTextFile(dir, text), ModelFileStatus::cannotOpen);
  EXPECT_EQ(text, L"{}");
}

TEST_F(ModelFileTest, ALargeFileIsReadToItsLastByte) {
  std::string content(200000, 'x');
  content += "\xC3\xA9";
  std::wstring expected(200000, L'x');
  expected += L"\u00E9";
  std::wstring text;
  ASSERT_EQ(readModelTextFile(write("large.json", content), text), ModelFileStatus::ok);
  EXPECT_EQ(text, expected);
  ASSERT_EQ(readModelTextFile(write("empty.json", ""), text), ModelFileStatus::ok);
  EXPECT_EQ(text, L"");
}

TEST_F(ModelFileTest, AFileBeyondTheLimitIsRefusedBeforeReading) {
  // A sparse file: its size is known without any byte being written.
  const std::filesystem::path big = write("big.json", "");
  std::filesystem::resize_file(big, modelFileLimit() + 1);
  std::wstring text = L"kept";
  EXPECT_EQ(readModelTextFile(big, text), ModelFileStatus::tooLarge);
  EXPECT_EQ(text, L"kept");

  Context ctx;
  ctx.symbolTable = std::make_unique<SymbolTable>(&ctx);
  const std::wstring name = big.wstring();
  ReferenceNamer* namer = ReferenceNamer::create(&ctx, name.c_str(), nullptr);
  ASSERT_NE(namer, nullptr);
  EXPECT_EQ(ctx.errorCode, 133);
  EXPECT_EQ(ctx.errorDetail->detail, L"The model file is larger than 256 MiB");
  EXPECT_EQ(namer->fromFile, 1);
}

// The limit is a setting; a value that is no whole positive number leaves
// the default.
TEST_F(ModelFileTest, TheLimitIsASetting) {
  const std::filesystem::path file = write("small.json", "{\"x\": 12345}");
  std::wstring text;
  struct Case {
    const char* setting;
    ModelFileStatus status;
  } cases[] = {{"8", ModelFileStatus::tooLarge},
               {"13", ModelFileStatus::ok},
               {"-8", ModelFileStatus::ok},
               {"8x", ModelFileStatus::ok},
               {"0", ModelFileStatus::ok}};
  for (const Case& c : cases) {
    setenv("KELVO_MAX_MODEL_BYTES", c.setting, 1);
    EXPECT_EQ(readModelTextFile(file, text), c.status) << c.setting;
  }
  setenv("KELVO_MAX_MODEL_BYTES", "2097152", 1);
  EXPECT_EQ(modelFileLimitText(), L"2 MiB");
  unsetenv("KELVO_MAX_MODEL_BYTES");
}

TEST_F(ModelFileTest, TheNamerLoadsAFileOrAText) {
  Context ctx;
  ctx.symbolTable = std::make_unique<SymbolTable>(&ctx);
  ReferenceNamer* namer = ReferenceNamer::create(&ctx, nullptr, L"{\"x\": 1}");
  ASSERT_EQ(ctx.referenceNamer.get(), namer);
  EXPECT_TRUE(ctx.modelTextMode);
  EXPECT_EQ(namer->modelText, L"{\"x\": 1}");
  EXPECT_EQ(namer->fromFile, 0);
  EXPECT_EQ(ctx.errorCount, 0);

  const std::wstring file = write("model.json", "{\"y\": \"\xE2\x82\xAC\"}").wstring();
  ASSERT_TRUE(namer->loadText(file.c_str(), nullptr));
  EXPECT_EQ(namer->modelText, L"{\"y\": \"\u20AC\"}");
  EXPECT_EQ(namer->fromFile, 1);
  // A text wins over a file name; neither loads nothing and succeeds.
  ASSERT_TRUE(namer->loadText(file.c_str(), L"text"));
  EXPECT_EQ(namer->modelText, L"text");
  EXPECT_TRUE(namer->loadText(nullptr, nullptr));

  const std::wstring missing = (dir / "none.json").wstring();
  EXPECT_FALSE(namer->loadText(missing.c_str(), nullptr));
  Context other;
  ReferenceNamer::create(&other, missing.c_str(), nullptr);
  EXPECT_EQ(other.errorCode, 133);
  EXPECT_EQ(other.errorDetail->detail, L"The model file cannot be opened");
}
