/*
 * Exercises how an engine loads its model through ensureParsed, either from text handed to a
 * reader or from a file that is first classified by content and extension. The reader is scripted,
 * so a test decides what the parse yields and can count how often it ran. The tests keep three
 * outcomes apart. A rejection is remembered and writes one JSON document; an accepted load is
 * remembered too; a throw leaves nothing behind, so the next call starts afresh.
 */
#include "ScriptedEngine.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace DAG::Kelvo {
namespace {

using test::FixedWorkflowClock;
using test::ScriptedEngine;
using test::stageWithParents;
using test::thrownText;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing document shows up as a failed match.
std::string loadingFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeLoadingFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // engine is given the path.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ModelLoading, ARejectedModelGivesTheStatusAndOneErrorDocument) {
  FixedWorkflowClock clock;
  kelvo::test::TempDirectory dir;
  const auto file = dir.path() / "result.json";
  ScriptedEngine scripted;
  IModeler& engine = scripted.engine;
  engine.resourceID = L"r1";
  engine.resultJSONFile = file.wstring();
  // The text between the comment marks is kept up to its colon, SR12 is dropped, the rest follows
  // and the location is appended: "Invalid token:" + " [abc]" + ". Location: L12".
  scripted.reader.rejectWith(L"L12", L"/*Invalid token:SR12*/ [abc]");

  EXPECT_FALSE(engine.ensureParsed());
  EXPECT_EQ(engine.statusCode, -3);
  EXPECT_FALSE(engine.success);
  EXPECT_EQ(engine.statusMessage, L"Invalid token: [abc]. Location: L12");
  EXPECT_EQ(scripted.reader.lastText(), L"{}");
  // The timestamp can be matched exactly while the fixed clock is in scope; solveTime only has to
  // be digits. A rejected model still gets a full status block, with null results.
  const std::regex document(
      R"(\{"status":\{"id":"r1","code":-3,"codeText":"Invalid token: \[abc\]. Location: L12",)"
      R"("modelType":"unknown","success":false,"line":12,"solveTime":\d+,)"
      R"("solveTimestamp":"2024-05-01-09-30-05-000123"\},"results":null\})");
  EXPECT_TRUE(std::regex_match(loadingFileText(file), document)) << loadingFileText(file);
  EXPECT_NE(engine.endTime, kInstantNotTaken);

  // The syntax check turns the remembered rejection into an exception: same status message,
  // prefixed with "Syntax error."
  EXPECT_EQ(thrownText<Exception>([&] { engine.getStages(true); }),
            "Syntax error. Invalid token: [abc]. Location: L12");
  // With the first document deleted, a second write would bring the file back. The repeated call
  // must return false from memory, with the parse count still 1.
  std::filesystem::remove(file);
  EXPECT_FALSE(engine.ensureParsed());
  EXPECT_EQ(scripted.reader.parses(), 1);
  EXPECT_FALSE(std::filesystem::exists(file));  // no second document
  // Without the syntax check the queries answer from the empty registry.
  EXPECT_TRUE(engine.getStages(false).empty());
}

// A leading "L" or "Line" and a bracketed suffix are dropped. The remainder is written as a number
// if it is a whole 32-bit integer, otherwise as a string. So L2147483647 gives 2147483647, while
// L2147483648, one too large, gives "2147483648" in quotes. A sign is accepted ("L+4" gives 4), a
// space is not ("L 1" stays " 1").
TEST(ModelLoading, TheLineOfTheDocumentFollowsTheReadersLocationForms) {
  const struct {
    const wchar_t* location;
    const char* line;  // the serialized member, or null when there is none
  } cases[] = {
      {L"L12", "12"},
      {L"12", "12"},
      {L"L3a", "\"3a\""},
      {L"Line12", "12"},
      {L"Line12[Sheet1!A1]", "12"},
      {L"L-4", "-4"},
      {L"L+4", "4"},
      {L"L99999999999", "\"99999999999\""},
      {L"L2147483647", "2147483647"},
      {L"L-2147483648", "-2147483648"},
      {L"L2147483648", "\"2147483648\""},
      {L"Sheet1!B2", "\"Sheet1!B2\""},
      {L"L", "\"\""},
      {L"L 1", "\" 1\""},
      {L"", nullptr},
  };
  kelvo::test::TempDirectory dir;
  for (const auto& c : cases) {
    const auto file = dir.path() / "r.json";
    // A fresh engine per case is needed because a rejection is remembered. The file name is
    // reused, so each document has to replace the one before it.
    ScriptedEngine scripted;
    scripted.engine.resultJSONFile = file.wstring();
    scripted.reader.rejectWith(c.location, L"Bad");
    EXPECT_FALSE(scripted.engine.ensureParsed());
    const std::string text = loadingFileText(file);
    if (c.line) {
      // Including the neighbouring members on both sides pins the whole value: 12 cannot pass for
      // 123, nor a quoted number for a plain one.
      EXPECT_NE(text.find(std::string("\"success\":false,\"line\":") + c.line + ",\"solveTime\""),
                std::string::npos)
          << text;
    } else {
      // An empty location leaves out the member and also the ". Location:" part of the message.
      // The id member is absent because this engine has no resourceID set.
      EXPECT_EQ(text.find("\"line\""), std::string::npos) << text;
      EXPECT_EQ(scripted.engine.statusMessage, L"Bad");
      EXPECT_EQ(text.find("\"id\""), std::string::npos) << text;
    }
  }
}

TEST(ModelLoading, AnAcceptedModelIsParsedOnceAndTheTextGoesToTheReader) {
  ScriptedEngine scripted;
  scripted.engine.model = L"not even braces";
  scripted.reader.stage(stageWithParents(L"A")).flow(L"f", L"");
  EXPECT_TRUE(scripted.engine.ensureParsed());
  // A change of model after a successful load has no effect: the second call returns true without
  // parsing, and the reader still holds the first text.
  scripted.engine.model = L"changed";
  EXPECT_TRUE(scripted.engine.ensureParsed());
  EXPECT_EQ(scripted.reader.parses(), 1);
  EXPECT_EQ(scripted.reader.lastText(), L"not even braces");
  EXPECT_EQ(scripted.engine.stageCount(), 1u);
  EXPECT_EQ(scripted.engine.statusCode, 0);
}

TEST(ModelLoading, AParseThatThrowsKeepsNothingAndIsTriedAgain) {
  ScriptedEngine scripted;
  IModeler& engine = scripted.engine;
  bool bindingHasName = false;
  scripted.reader.stage(stageWithParents(L"A")).call([&](IDAGApi& api) {
    IDAGApi::StringProperties binding = {{L"stage", L"A"}};
    // The flag is captured by reference, so one script fails on the first parse and succeeds on
    // the second. Without the name key the binding ends in the std::out_of_range expected below.
    if (bindingHasName) binding[L"name"] = L"d";
    api.addStage(L"B", L"", L"calculation", {L"A"}, {}, {{L"d", L"csv", L"", L"", L"", L"", L""}},
                 {binding}, {}, {}, 0, 0, 0);
  });
  EXPECT_THROW(engine.ensureParsed(), std::out_of_range);
  EXPECT_FALSE(engine.parsed);
  // Stage A was scripted ahead of the failing call, so a count of 0 shows that a half-built
  // registry is discarded. Keeping A would leave it there for the retry to add again.
  EXPECT_EQ(engine.stageCount(), 0u);
  EXPECT_FALSE(engine.findStage(L"A"));
  bindingHasName = true;
  EXPECT_TRUE(engine.ensureParsed());
  EXPECT_EQ(engine.stageCount(), 2u);
  // B was passed a csv source d together with a binding of the same name, and it ends up with no
  // entry in dataSources.
  EXPECT_TRUE(engine.findStage(L"B")->dataSources.empty());
}

// Sets up one engine that takes its model from a file and has a result path in the same temporary
// folder, so a test can also check that no document was written. The folder is declared before the
// engine and is therefore destroyed after it.
class ModelFileLoading : public ::testing::Test {
 protected:
  ModelFileLoading() {
    scripted.engine.modelSource = Vexaro::Kelvo::ModelFile;
    scripted.engine.resultJSONFile = (dir.path() / "r.json").wstring();
  }
  void useFile(const char* name, const std::string& bytes) {
    const auto path = dir.path() / name;
    writeLoadingFile(path, bytes);
    scripted.engine.model = path.wstring();
  }
  kelvo::test::TempDirectory dir;
  ScriptedEngine scripted;
};

TEST_F(ModelFileLoading, FileKindsAreToldByContentAndExactExtension) {
  const struct {
    const char* name;
    const char* content;
    bool workbook, lpMps;
  } cases[] = {
      {"m.json", "  PK\x03\x04 zipped", true, false},
      {"m.bin", "PK\x03\x04\xff\xfe not UTF-8", true, false},  // told before any decoding
      {"m.xlsx", "{}", true, false},
      {"m.lp", "PK", true, false},  // the workbook test comes first
      {"m.lp", "max: x;", false, true},
      {"m.mps", "NAME x", false, true},
      {"a.b/m.mps", "NAME x", false, true},
  };
  for (const auto& c : cases) {
    // A local engine replaces the fixture's, since a successful load is remembered and would hide
    // the later cases.
    ScriptedEngine engine;
    engine.engine.modelSource = Vexaro::Kelvo::ModelFile;
    const auto path = dir.path() / c.name;
    // Needed for a.b/m.mps, whose dotted folder checks that the extension is taken from the file
    // name and not from the first dot in the path.
    std::filesystem::create_directories(path.parent_path());
    writeLoadingFile(path, c.content);
    engine.engine.model = path.wstring();
    EXPECT_TRUE(engine.engine.ensureParsed()) << c.name;
    EXPECT_EQ(engine.engine.isWorkbook, c.workbook) << c.name;
    EXPECT_EQ(engine.engine.isLpMps, c.lpMps) << c.name;
    EXPECT_TRUE(engine.engine.parsed && engine.engine.parseSucceeded);
    // Both kinds count as parsed successfully although the reader was not called.
    EXPECT_EQ(engine.reader.parses(), 0) << c.name;
  }
}

// The extension must match in case, so m.MPS is refused. Model text needs both braces: "{ open"
// and "close }" fail alike, as do blank and empty files.
TEST_F(ModelFileLoading, UnrecognizedFilesThrowAndAreTriedAgain) {
  const struct {
    const char* name;
    const char* content;
  } cases[] = {{"m.json", "  hello  "}, {"m.MPS", "NAME x"},   {"e.json", " \n\t "},
               {"h.json", "{ open"},    {"t.json", "close }"}, {"x", ""}};
  for (const auto& c : cases) {
    useFile(c.name, c.content);
    EXPECT_EQ(thrownText<Exception>([&] { scripted.engine.ensureParsed(); }),
              "Unrecognized file format")
        << c.name;
    EXPECT_FALSE(scripted.engine.parsed);
  }
  // Unlike a syntax rejection, an unrecognized file produces no result document.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.json"));
  // The next call looks again: now a model text in braces, read by path.
  useFile("m.json", " {stages: 1}\n");
  scripted.reader.stage(stageWithParents(L"A"));
  EXPECT_TRUE(scripted.engine.ensureParsed());
  EXPECT_EQ(scripted.reader.parses(), 1);
  // For a file the reader receives the path and no text. The blanks around the braces do not
  // prevent recognition.
  EXPECT_EQ(scripted.reader.lastPath(), (dir.path() / "m.json").string());
  EXPECT_TRUE(scripted.reader.lastText().empty());
}

TEST_F(ModelFileLoading, UnreadableModelPathsThrowWithoutADocument) {
  const std::filesystem::path badUtf8 = dir.path() / "bad.json";
  writeLoadingFile(badUtf8, "{\"a\": \"\xff\"}");
  // Four ways to fail: a missing file, a folder, a byte that is not valid UTF-8 and an empty path.
  // The exception type is left open; what matters is that no flag is set and the reader is not
  // reached.
  const std::wstring paths[] = {(dir.path() / "missing.json").wstring(), dir.path().wstring(),
                                badUtf8.wstring(), L""};
  for (const auto& path : paths) {
    scripted.engine.model = path;
    EXPECT_ANY_THROW(scripted.engine.ensureParsed());
    EXPECT_FALSE(scripted.engine.parsed || scripted.engine.parseSucceeded ||
                 scripted.engine.isWorkbook || scripted.engine.isLpMps);
  }
  EXPECT_EQ(scripted.reader.parses(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "r.json"));
}

}  // namespace
}  // namespace DAG::Kelvo
