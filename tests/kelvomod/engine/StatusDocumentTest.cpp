// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/ResultFile.h"
#include "kelvomod/engine/RunFailures.h"
#include "kelvomod/engine/StatusDocument.h"

#include "support/BoundedChild.h"
#include "support/FileText.h"
#include "support/TempDirectory.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Vexaro::Kelvo;

namespace {

// The expected texts have a fixed width of 26 characters, because zeros pad each field.
TEST(StatusDocumentTest, TimestampsAreUtcWithSixDigitsOfMicroseconds) {
  using namespace std::chrono;
  // 2024-03-05 14:07:09 UTC is 1709647629 seconds after the epoch.
  const system_clock::time_point time{seconds(1709647629) + microseconds(4512)};
  // 4512 microseconds print as 004512; without the padding, the text would no longer sort by time
  // or keep its length.
  EXPECT_EQ(makeTimestamp(time), L"2024-03-05-14-07-09-004512");
  EXPECT_EQ(makeTimestamp(system_clock::time_point{}), L"1970-01-01-00-00-00-000000");
}

// One description is changed step by step through this test, so each expectation depends on the
// assignments above it. Moving a block changes what the later ones see.
TEST(StatusDocumentTest, TheStatusMemberFollowsModeResourceIdAndResponseFormat) {
  ModelDescription engine;
  engine.settings.userId = L"u1";
  engine.settings.resourceId = L"r1";
  // Solving reserves a null "results" member, which is filled in later. Diagnosing has no such
  // member and reports code 100 with its own text, and that still counts as success.
  EXPECT_EQ(serializeDocument(makeStatusDocument(engine, RunMode::Solve)),
            L"{\"status\":{\"id\":\"r1\",\"code\":0,\"codeText\":\"Success\",\"modelType\":"
            L"\"datamining\","
            L"\"success\":true},\"results\":null}");
  EXPECT_EQ(serializeDocument(makeStatusDocument(engine, RunMode::Diagnose)),
            L"{\"status\":{\"id\":\"r1\",\"code\":100,\"codeText\":\"Model Diagnosis Complete.\","
            L"\"modelType\":\"datamining\",\"success\":true}}");
  // This response format drops "results" although the mode is Solve. The status code set next
  // turns "success" to false, and the stored message replaces the standard text.
  engine.settings.responseFormat = ResponseWithoutResults;
  engine.statusCode = StatusTerminated;
  engine.statusMessage = L"Terminated by user request.";
  EXPECT_EQ(serializeDocument(makeStatusDocument(engine, RunMode::Solve)),
            L"{\"status\":{\"id\":\"r1\",\"code\":1,\"codeText\":\"Terminated by user request.\","
            L"\"modelType\":\"datamining\",\"success\":false}}");
  // With no resource id, the run id is put together from user id, model name and a timestamp,
  // joined by "+".
  engine.settings.resourceId.clear();
  engine.settings.name = L"m";
  const std::wstring id = makeRunId(engine);
  // The timestamp is that of the call, so only the prefix and the length can be compared: 5
  // characters of "u1+m+" and 26 of timestamp make 31. Searching backwards from position 0 can
  // match only at the start.
  EXPECT_EQ(id.rfind(L"u1+m+", 0), 0u);
  EXPECT_EQ(id.size(), std::wstring(L"u1+m+2024-03-05-14-07-09-004512").size());
}

// One way for the action phase to fail. The callable stands for the whole phase, and an empty
// message means that the text is checked by its prefix instead.
struct FailureCase {
  const char* title;
  std::function<std::wstring()> work;
  StatusCodeType code;
  std::wstring message;
};

TEST(StatusDocumentTest, FailuresOfTheActionPhaseBecomeStatusAndDocument) {
  // Each entry throws a different kind of object, down to an int that no handler for
  // std::exception can take. The byte 0xFF can't occur in UTF-8, so the expected text has U+FFFD
  // in its place.
  const std::vector<FailureCase> cases = {
      {"terminated", []() -> std::wstring { throw Terminated(); }, StatusTerminated,
       L"Terminated by user request."},
      {"engine exception", []() -> std::wstring { throw NoTargetColumn("sales"); }, StatusException,
       L"No target column defined in the dataset 'sales' for the fit action."},
      {"data library", []() -> std::wstring { throw Vexaro::ConversionFailure(); }, StatusException,
       L"Conversion failure."},
      {"json",
       []() -> std::wstring {
         // The cut-off literal "tru" makes the parser throw, so the return below only satisfies
         // the callable's type.
         web::json::value::parse(std::string("{\"a\": tru}"));
         return L"parsed";
       },
       StatusJsonError, L""},
      {"standard", []() -> std::wstring { throw std::runtime_error("bad \xFF byte"); },
       StatusException, L"bad \xFFFD byte"},
      {"foreign", []() -> std::wstring { throw 42; }, StatusUnknown,
       L"Unknown failure has occurred while solving KELVO model."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.title);
    ModelDescription engine;
    engine.settings.resourceId = L"r";
    // The failure comes back in two ways: as the returned document and as code and message stored
    // in the engine. Both are checked, and no exception may leave the call.
    const std::wstring document = runWithFailureHandlers(engine, RunMode::Solve, c.work);
    EXPECT_EQ(engine.statusCode, c.code);
    // The JSON library adds its own details to the message, so only the fixed beginning is
    // compared.
    if (c.code == StatusJsonError) {
      EXPECT_EQ(engine.statusMessage.rfind(L"Failed to parse parameters: Syntax error", 0), 0u)
          << std::string(engine.statusMessage.begin(), engine.statusMessage.end());
    } else {
      EXPECT_EQ(engine.statusMessage, c.message);
    }
    // The text is taken from the engine, so this also holds for the JSON case and proves that
    // document and stored status agree.
    EXPECT_EQ(document,
              L"{\"status\":{\"id\":\"r\",\"code\":" + std::to_wstring(c.code) +
                  L",\"codeText\":\"" + engine.statusMessage +
                  L"\",\"modelType\":\"datamining\",\"success\":false},\"results\":null}");
  }
  ModelDescription engine;
  // Work that ends normally has its text passed through unchanged, without a status document
  // around it.
  EXPECT_EQ(runWithFailureHandlers(engine, RunMode::Solve, [] { return std::wstring(L"done"); }),
            L"done");
  EXPECT_EQ(engine.statusCode, StatusSuccess);
}

// The engine has no model type here. The run reports this through the status instead of throwing
// to the caller.
TEST(StatusDocumentTest, AModelOfNoFamilyCannotRunItsActions) {
  IEngine engine;
  engine.settings.resourceId = L"r";
  EXPECT_EQ(engine.runActions(RunMode::Solve),
            L"{\"status\":{\"id\":\"r\",\"code\":-1,\"codeText\":\"" +
                messageText(NoEstimatorModel().what()) +
                L"\",\"modelType\":\"datamining\",\"success\":false},"
                L"\"results\":null}");
  EXPECT_EQ(engine.statusCode, StatusException);
}

TEST(StatusDocumentTest, EvaluationNamesCarryTheModelNameWhenAsked) {
  IEngine engine;
  // Even an empty list carries its name.
  EXPECT_TRUE(engine.collectEvaluations(true).empty());
  EXPECT_EQ(engine.collectEvaluations(true).getName(), L"Evaluations");
  // Records are kept per action as an ordered list of name and export settings; the lists below
  // must follow that order.
  engine.evaluationRecords.put(L"fit1", {{L"a", ExportInfo{}}, {L"b", ExportInfo{}}});
  engine.evaluationRecords.put(L"score", {{L"c", ExportInfo{}}});
  const auto names = [](const Vexaro::StringVector& list) {
    std::vector<std::wstring> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(list[i]);
    return out;
  };
  // The prefix was asked for, but the model name is empty, so no leading dot may appear.
  EXPECT_EQ(names(engine.collectEvaluations(true)),
            (std::vector<std::wstring>{L"fit1.a", L"fit1.b", L"score.c"}));
  engine.modelName = L"m";
  EXPECT_EQ(names(engine.collectEvaluations(true)),
            (std::vector<std::wstring>{L"m.fit1.a", L"m.fit1.b", L"m.score.c"}));
  EXPECT_EQ(names(engine.collectEvaluations(false)),
            (std::vector<std::wstring>{L"fit1.a", L"fit1.b", L"score.c"}));
  // Starting a run discards the evaluations of the run before.
  engine.startRun();
  EXPECT_TRUE(engine.collectEvaluations(true).empty());
}

// A file that cannot be written (no folder, a text the file system cannot
// take whole, a FIFO) fails a successful run and leaves the earlier file
// byte for byte; a FIFO is refused at once (the child would hang at its
// deadline otherwise).
TEST(StatusDocumentTest, AResultFileThatCannotBeWrittenFailsASuccessfulRun) {
  // The parent folder doesn't exist, so the file can't be created.
  ModelDescription missing;
  missing.settings.resultFile = L"/nonexistent/dir/result.json";
  writeResultFile(missing, L"{}");
  EXPECT_EQ(missing.statusCode, StatusException);
  EXPECT_EQ(missing.statusMessage, L"Unable to write the result file.");

  const kelvo::test::TempDirectory folder;
  const std::filesystem::path earlierFile = folder.path() / "result.json";
  const std::string earlier(120, 'e');
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // child starts.
  std::ofstream(earlierFile, std::ios::binary) << earlier;
  const std::filesystem::path fifo = folder.path() / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The 120 earlier bytes fit within the limit of 4096, but the new text of 65547 bytes doesn't,
  // so that write breaks off partway. The FIFO needs no limit.
  const struct {
    std::filesystem::path file;
    rlim_t fileSizeLimit;
  } cases[] = {{earlierFile, 4096}, {fifo, RLIM_INFINITY}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.file);
    // A child process does the writing, because the size limit applies to a whole process and
    // opening a FIFO without a reader can block. Its result comes back only as the exit status, 0
    // for the expected message.
    const kelvo::test::ChildEnd end = kelvo::test::runBounded(
        [&](std::string&) {
          ModelDescription engine;
          engine.settings.resultFile = test.file.wstring();
          writeResultFile(engine, L"{\"text\":\"" + std::wstring(64 * 1024, L'x') + L"\"}");
          return engine.statusMessage == L"Unable to write the result file." ? 0 : 1;
        },
        {2, test.fileSizeLimit});
    EXPECT_FALSE(end.timedOut);
    EXPECT_EQ(end.exitStatus, 0);
  }
  EXPECT_EQ(kelvo::test::fileText(earlierFile), earlier);
  // The pipe must not have been replaced by a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

}  // namespace
