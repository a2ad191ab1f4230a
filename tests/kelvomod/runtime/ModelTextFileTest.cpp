#include "kelvomod/runtime/ModelTextFile.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/BoundedChild.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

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
      {bytes({0xFF, 0xFE, 'a', 0, 'b', 0}), L"ab"},                  // UTF-16 LE, mark skipped
      {bytes({0xFE, 0xFF, 0, 'a', 0, 'b'}), L"ab"},                  // UTF-16 BE, mark skipped
      {bytes({'{', 0, '}', 0}), L"{}"},                              // LE without a mark
      {bytes({0, '{', 0, '}'}), L"{}"},                              // BE without a mark
      {bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), L"\U0001F600"},  // a surrogate pair
      {bytes({0xFF, 0xFE, 0x00, 0xDE, 'x', 0}), L"\uFFFDx"},         // an unpaired low surrogate
      {bytes({0xFF, 0xFE, 'x', 0, 'y'}), L"x\uFFFD"},                // an odd byte left over
      {"{\"a\":\"\xC3\xA9\"}", L"{\"a\":\"\u00E9\"}"},               // UTF-8
      {"\xEF\xBB\xBF{}", L"{}"},                                     // UTF-8 mark skipped
      {bytes({0xFF, 0xFE}), L"\uFFFD\uFFFD"},                        // two bytes are never UTF-16
      {"", L""},
      {"a\xFF\xC3(b", L"a\uFFFD\uFFFD(b"},        // bytes that begin no character
      {"\xC0\xAF\xED\xA0\x80", L"\uFFFD\uFFFD"},  // an overlong form, a surrogate
      {"\xF4\x90\x80\x80", L"\uFFFD"},            // beyond U+10FFFF
      {"x\xE2\x82", L"x\uFFFD"},                  // the text ends inside a sequence
      {std::string("ab\0\xC3\xA9", 5), std::wstring(L"ab\0\u00E9", 4)},  // a NUL is kept
  };
  for (const auto& c : cases)
    EXPECT_EQ(widenModelText(modelTextOfFileBytes(c.bytes)), c.text) << c.bytes.size();
}

// Well-formed UTF-8 is kept byte for byte; anything else is stored as the
// UTF-8 of the characters it decodes to.
TEST(ModelTextDecoding, WellFormedUtf8IsKeptAndAnythingElseReencoded) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"{\xC3\xA9: '\xE2\x82\xAC\xF0\x9F\x98\x80'}", "{\xC3\xA9: '\xE2\x82\xAC\xF0\x9F\x98\x80'}"},
      {"\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"\xEF\xBB\xBF\xE2\x82", "\xEF\xBF\xBD"},
      {bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE, 0xE9, 0}), "\xF0\x9F\x98\x80\xC3\xA9"},
      {bytes({0xFE, 0xFF, 0x20, 0xAC, 0xDC, 0x00}), "\xE2\x82\xAC\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) EXPECT_EQ(modelTextOfFileBytes(c.bytes), c.text) << c.bytes;
}

// A host's wide text keeps every wchar_t value, those that are no Unicode
// scalar value included; a malformed sequence decodes to U+FFFD and never
// takes the byte that ends it.
TEST(ModelTextDecoding, WideTextsComeBackAsTheyWereHandedOver) {
  const std::wstring texts[] = {
      L"plain",
      L"\u00E9\u07FF\u0800\u20AC\uFFFF\U00010000\U0010FFFF",
      std::wstring{static_cast<wchar_t>(0xD800), L'x', static_cast<wchar_t>(0xDFFF)},
      std::wstring{static_cast<wchar_t>(0x110000), static_cast<wchar_t>(0x1FFFFF),
                   static_cast<wchar_t>(0x200000), static_cast<wchar_t>(0x3FFFFFF),
                   static_cast<wchar_t>(0x4000000), static_cast<wchar_t>(0x7FFFFFFF)},
      std::wstring{static_cast<wchar_t>(-1), static_cast<wchar_t>(0x80000000), L'z'},
  };
  for (const std::wstring& text : texts) {
    const std::string encoded = encodeModelText(text);
    EXPECT_EQ(widenModelText(encoded), text);
    std::size_t characters = 0;
    for (const char* p = encoded.c_str(); *p; p = nextModelCharacter(p)) ++characters;
    EXPECT_EQ(characters, text.size());
  }
  EXPECT_EQ(encodeModelText(L"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");

  const struct {
    std::string bytes;
    wchar_t value;
    std::uint8_t size;
  } malformed[] = {
      {"\x80x", 0xFFFD, 1},         // a continuation byte
      {"\xFFx", 0xFFFD, 1},         // no sequence begins with FF
      {"\xE2\x82x", 0xFFFD, 2},     // cut short before x
      {"\xF0\x9F\x98", 0xFFFD, 3},  // cut short by the end of the text
      {"\xC1\xBFx", 0xFFFD, 2},     // overlong
      {std::string("\xE0\x80\x80", 3), 0xFFFD, 3},
  };
  for (const auto& c : malformed) {
    const ModelCharacter decoded = decodeModelCharacter(c.bytes.c_str());
    EXPECT_EQ(decoded.value, c.value) << c.bytes;
    EXPECT_EQ(decoded.size, c.size) << c.bytes;
  }
  // A range that ends inside a sequence ends there.
  const std::string euro = "\xE2\x82\xAC";
  EXPECT_EQ(widenModelText(std::string_view(euro).substr(0, 2)), L"\uFFFD");
}

TEST_F(ModelFileTest, ReadsARegularFileWhole) {
  std::string text;
  ASSERT_EQ(readModelTextFile(write("m.json", bytes({0xFF, 0xFE, '{', 0, '}', 0})), text),
            ModelFileStatus::ok);
  EXPECT_EQ(text, "{}");
  EXPECT_EQ(readModelTextFile(dir / "missing.json", text), ModelFileStatus::cannotOpen);
  EXPECT_EQ(readModelTextFile(dir, text), ModelFileStatus::cannotOpen);
  EXPECT_EQ(text, "{}");
  // A FIFO is refused at once (the child would hang at its deadline
  // otherwise).
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  const test::ChildEnd end = test::runBounded([&](std::string&) {
    std::string piped;
    return readModelTextFile(dir / "pipe.json", piped) == ModelFileStatus::cannotOpen ? 0 : 1;
  });
  EXPECT_FALSE(end.timedOut);
  EXPECT_EQ(end.exitStatus, 0);
}

TEST_F(ModelFileTest, ALargeFileIsReadToItsLastByte) {
  std::string content(200000, 'x');
  content += "\xC3\xA9";
  std::string text;
  ASSERT_EQ(readModelTextFile(write("large.json", content), text), ModelFileStatus::ok);
  EXPECT_EQ(text, content);
  ASSERT_EQ(readModelTextFile(write("empty.json", ""), text), ModelFileStatus::ok);
  EXPECT_EQ(text, "");
}

TEST_F(ModelFileTest, AFileBeyondTheLimitIsRefusedBeforeReading) {
  // A sparse file: its size is known without any byte being written.
  const std::filesystem::path big = write("big.json", "");
  std::filesystem::resize_file(big, modelFileLimit() + 1);
  std::string text = "kept";
  EXPECT_EQ(readModelTextFile(big, text), ModelFileStatus::tooLarge);
  EXPECT_EQ(text, "kept");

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
  std::string text;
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
  EXPECT_EQ(namer->modelText, "{\"x\": 1}");
  EXPECT_EQ(namer->fromFile, 0);
  EXPECT_EQ(ctx.errorCount, 0);

  const std::wstring file = write("model.json", "{\"y\": \"\xE2\x82\xAC\"}").wstring();
  ASSERT_TRUE(namer->loadText(file.c_str(), nullptr));
  EXPECT_EQ(namer->modelText, "{\"y\": \"\xE2\x82\xAC\"}");
  EXPECT_EQ(namer->fromFile, 1);
  // A text wins over a file name; neither loads nothing and succeeds.
  ASSERT_TRUE(namer->loadText(file.c_str(), L"t\u00E9xt"));
  EXPECT_EQ(namer->modelText, "t\xC3\xA9xt");
  EXPECT_TRUE(namer->loadText(nullptr, nullptr));

  const std::wstring missing = (dir / "none.json").wstring();
  EXPECT_FALSE(namer->loadText(missing.c_str(), nullptr));
  Context other;
  ReferenceNamer::create(&other, missing.c_str(), nullptr);
  EXPECT_EQ(other.errorCode, 133);
  EXPECT_EQ(other.errorDetail->detail, L"The model file cannot be opened");
}
