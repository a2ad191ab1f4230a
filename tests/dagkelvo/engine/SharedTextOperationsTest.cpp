/*
 * Exercises the free text and file helpers the engine shares: naming problem types, building time
 * stamps and run ids, joining headers, splitting paths, and reading, writing and removing files.
 * The pure text helpers are checked against tables of inputs and results. The file helpers work
 * inside a temporary directory, and writes expected to fail run in a bounded child process, after
 * which the parent looks at what is left on disk. The time tests depend on a fixed clock that
 * stays installed for the life of a local object.
 */
#include "dagkelvo/engine/SharedTextOperations.h"

#include "ScriptedEngine.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "support/BoundedChild.h"
#include "support/TempDirectory.h"

#include <boost/filesystem/exception.hpp>
#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace DAG::Kelvo {
namespace {

using test::FixedWorkflowClock;

// Binary mode keeps the bytes as stored, so the comparison is with the exact UTF-8 encoding.
std::string sharedTextFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SharedTextOperations, ProblemTypeTextJoinsTheKnownBitsInTableOrder) {
  // 0x11 is 0x1 plus 0x10 and gives "LP | NLP". A bit without a name adds nothing: 0x40 alone
  // gives "NA", as zero does, and -1, with every bit set, gives the same eight names as 0x3ff.
  const struct {
    std::int32_t flags;
    const wchar_t* text;
  } cases[] = {
      {0x11, L"LP | NLP"},
      {0x200, L"SIM_CORREL"},
      {0x40, L"NA"},
      {0, L"NA"},
      {0x3ff, L"LP | QP | QCP | CVX | NLP | NSP | SIM_INDEPENDENT | SIM_CORREL"},
      {0x102, L"QP | SIM_INDEPENDENT"},
      {-1, L"LP | QP | QCP | CVX | NLP | NSP | SIM_INDEPENDENT | SIM_CORREL"},
  };
  for (const auto& c : cases) EXPECT_EQ(problemTypeText(c.flags), c.text) << c.flags;
}

TEST(SharedTextOperations, TimeStampsAndRunIdsReadTheInjectableClockInUtc) {
  // The clock object has to outlive the calls below; its destructor puts the system clock back for
  // later tests.
  FixedWorkflowClock clock;
  // The last group is the microseconds padded to six digits, so 123 becomes 000123.
  EXPECT_EQ(makeTimeStamp(), L"2024-05-01-09-30-05-000123");
  EXPECT_EQ(makeRunId(L"U", L"Model"), L"U+Model+2024-05-01-09-30-05-000123");
  EXPECT_EQ(makeRunId(L"U", L""), L"U+2024-05-01-09-30-05-000123");
  // An empty second argument drops its plus sign too, while an empty first argument leaves the
  // plus sign in front.
  EXPECT_EQ(makeRunId(L"", L""), L"+2024-05-01-09-30-05-000123");
}

TEST(SharedTextOperations, CustomHeadersFollowTheMapOrderWithoutSeparators) {
  EXPECT_EQ(customHeaderText({}), L"");
  EXPECT_EQ(customHeaderText({{L"a", L"1"}}), L"@Header=a:1");
  const EngineState::TextMap headers = {{L"a", L"1"}, {L"b", L"2"}, {L"c", L"3"}};
  Vexaro::WString expected;
  for (const auto& [name, value] : headers) expected += L"@Header=" + name + L":" + value;
  EXPECT_EQ(customHeaderText(headers), expected);
  // Three headers of 11 characters make 33, which leaves no room for a separator.
  EXPECT_EQ(customHeaderText(headers).size(), 3 * std::wstring(L"@Header=a:1").size());
}

TEST(SharedTextOperations, FileNamePartSplitsAtBothSeparators) {
  // A path ending in a separator yields ".", but an empty path yields an empty text. Backslash and
  // slash both split, whichever comes last.
  const struct {
    const wchar_t* path;
    const wchar_t* part;
  } cases[] = {
      {L"C:\\m\\x.json", L"x.json"},
      {L"a/", L"."},
      {L"stage", L"stage"},
      {L"/tmp/r.json", L"r.json"},
      {L"a\\b/c", L"c"},
      {L"a/b\\", L"."},
      {L"", L""},
      {L"\\", L"."},
  };
  for (const auto& c : cases) EXPECT_EQ(fileNamePart(c.path), c.part) << c.path;
}

TEST(SharedTextOperations, ToLowerTextFoldsOnlyAsciiCapitals) {
  // '@' and '[' are the neighbours of A to Z, and '`' comes just before 'a', so an off-by-one
  // range would show here.
  EXPECT_EQ(toLowerText(L"AbZ-09@[`"), L"abz-09@[`");
  // Capitals beyond ASCII (also above 255) stay as they are.
  EXPECT_EQ(toLowerText(L"\u00C4\u0130\u0391\U0001D400"), L"\u00C4\u0130\u0391\U0001D400");
}

TEST(SharedTextOperations, ObjectTypeTextIsTheStringMemberOrUnknown) {
  using web::json::value;
  // The member has to be a string on an object: a number, a missing member, an array and a plain
  // string that merely spells the name give "unknown".
  value typed = value::object();
  typed[U("objectType")] = value::string(U("dataFrame"));
  value numbered = value::object();
  numbered[U("objectType")] = value::number(3);
  EXPECT_EQ(objectTypeText(typed), L"dataFrame");
  EXPECT_EQ(objectTypeText(numbered), L"unknown");
  EXPECT_EQ(objectTypeText(value::object()), L"unknown");
  EXPECT_EQ(objectTypeText(value::array()), L"unknown");
  EXPECT_EQ(objectTypeText(value::string(U("objectType"))), L"unknown");
}

TEST(SharedTextOperations, WriteTextFileWritesUtf8AndReportsFailures) {
  kelvo::test::TempDirectory dir;
  const auto path = dir.path() / "status.json";
  const Vexaro::WString target = path.wstring();
  // The first content is 22 bytes and the second 11, so a write that did not truncate would leave
  // a tail behind.
  ASSERT_TRUE(writeTextFile(target, L"a longer first content"));
  // Non-ASCII text beyond the first character and beyond the BMP survives.
  ASSERT_TRUE(writeTextFile(target, L"x\u00E9\u4E2D\U0001F600y"));
  EXPECT_EQ(sharedTextFileBytes(path), "x\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80y");
  EXPECT_FALSE(writeTextFile((dir.path() / "missing" / "r.json").wstring(), L"x"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
  EXPECT_FALSE(writeTextFile(dir.path().wstring(), L"x"));  // a folder
  // An empty path means no output was asked for and counts as success.
  EXPECT_TRUE(writeTextFile(L"", L"nothing is written"));
  // A text the file system cannot take whole (a file-size limit) and a
  // FIFO (refused at once: the child would hang at its deadline otherwise)
  // fail and leave the earlier file byte for byte.
  const auto fifo = dir.path() / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::wstring large(64 * 1024, L'x');
  // The regular file gets a limit of 4096 bytes against 65536 to write. The FIFO gets no limit, so
  // its failure can only come from the kind of file it is.
  for (const auto& target : {std::pair{path, rlim_t{4096}}, std::pair{fifo, RLIM_INFINITY}}) {
    const std::filesystem::path& file = target.first;
    const rlim_t limit = target.second;
    SCOPED_TRACE(file);
    // The child keeps the size limit and a possible hang out of the test process; its exit status
    // 1 stands for writeTextFile returning false.
    const kelvo::test::ChildEnd end = kelvo::test::runBounded(
        [&](std::string&) { return writeTextFile(file.wstring(), large) ? 0 : 1; }, {2, limit});
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitStatus, 1);
  }
  EXPECT_EQ(sharedTextFileBytes(path), "x\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80y");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(SharedTextOperations, RemoveFileAcceptsAMissingPathAndRaisesOtherFailures) {
  kelvo::test::TempDirectory dir;
  const auto file = dir.path() / "work.tmp";
  std::ofstream(file) << "x";
  removeFile(file.wstring());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_NO_THROW(removeFile(file.wstring()));
  std::filesystem::create_directory(dir.path() / "full");
  // The file inside keeps the folder from being removable as an empty one.
  std::ofstream(dir.path() / "full" / "f") << "x";
  EXPECT_THROW(removeFile((dir.path() / "full").wstring()), boost::filesystem::filesystem_error);
}

TEST(SharedTextOperations, ResolveModelTextReadsAnExistingEntryElseTakesTheText) {
  kelvo::test::TempDirectory dir;
  const auto file = dir.path() / "model.json";
  std::ofstream(file) << "{\"m\": \"\xC3\xA9\"}";
  EXPECT_EQ(resolveModelText(L"s:m!i", file.wstring()), L"{\"m\": \"\u00E9\"}");
  EXPECT_EQ(resolveModelText(L"s:m!i", L"{inline: 1}"), L"{inline: 1}");
  // A text of 5000 characters is longer than usual path limits, so a failing lookup of such a path
  // has to mean "inline text", not an error.
  EXPECT_EQ(resolveModelText(L"r", std::wstring(5000, L'x')), std::wstring(5000, L'x'));
  // An entry that exists but cannot be read as text.
  EXPECT_EQ(test::thrownText<UnableToLocateReusableModel>(
                [&] { resolveModelText(L"s:m!i", dir.path().wstring()); }),
            "Reusable model 's:m!i' not found.");
}

TEST(SharedTextOperations, ValueTablesAndLoadStatuses) {
  using Vexaro::InlineCell;
  // The first cell of the first row decides: an empty cell there, or an empty first row, means no
  // value table even when a number follows, while a number there is enough even if the next row is
  // empty.
  const InlineCell number{InlineCell::Number, 1.0, nullptr};
  const InlineCell empty{};
  EXPECT_TRUE(hasNoValueTable({}));
  EXPECT_TRUE(hasNoValueTable({{}}));
  EXPECT_TRUE(hasNoValueTable({{empty, number}}));
  EXPECT_TRUE(hasNoValueTable({{}, {number}}));
  EXPECT_FALSE(hasNoValueTable({{number}}));
  EXPECT_FALSE(hasNoValueTable({{number}, {}}));
  for (std::int32_t status : {2, 3, 4, 6, 10, 12})
    EXPECT_FALSE(isOtherLoadStatus(status)) << status;
  for (std::int32_t status : {0, 1, 5, 11, 13, -1, -10})
    EXPECT_TRUE(isOtherLoadStatus(status)) << status;
}

}  // namespace
}  // namespace DAG::Kelvo
