// The stage runner and the solve drivers over scripted stages whose
// kind-specific steps are faked: success sets, failure handlers, failed
// parents, reuse of an earlier run, parameters, run state and the tracker.

#include "ScriptedEngine.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageRun.h"
#include "dagkelvo/engine/StageSteps.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace DAG::Kelvo;
using DAG::Kelvo::test::ScriptedEngine;
using DAG::Kelvo::test::stageWithParents;
using web::json::value;

namespace {

// Each stage answers with its scripted status code, or throws its failure.
class FakeSteps : public StageSteps {
 public:
  // The stage's type decides which of these overrides the runner calls, but all three lead to
  // answer(), so a test scripts a stage by name whatever its type.
  std::int32_t runDataMining(IModeler&, StageRun& run) override { return answer(run); }
  // Does nothing and records nothing, so a stage shows up in ran only through its run step.
  void prepareProblem(IModeler&, StageRun&) override {}
  std::int32_t runOptimizationOrSimulation(IModeler&, StageRun& run) override {
    return answer(run);
  }
  std::int32_t runCalculation(IModeler&, StageRun& run) override { return answer(run); }

  // Keyed by stage name. A stage without an entry answers 0, because the lookup in answer()
  // inserts a zero.
  std::map<std::wstring, std::int32_t> codes;
  // Callables rather than stored exceptions, so a test can throw any type, even a plain int. An
  // entry is expected to throw; if it returned, answer() would carry on normally.
  std::map<std::wstring, std::function<void()>> failures;
  // Stages in the order they reached a run step. Skipped, reused or refused stages never get here,
  // which is how the tests prove that nothing ran.
  std::vector<std::wstring> ran;

 private:
  std::int32_t answer(StageRun& run) {
    // Recorded before the failure is raised, so a stage that throws still counts as having run.
    ran.push_back(run.stage);
    if (const auto failure = failures.find(run.stage); failure != failures.end()) failure->second();
    value status = value::object(true);
    // Only code and codeText are written here. Fields such as success, modelType, id and the times
    // must therefore come from the runner, and the tests below check them as its work.
    status[U("code")] = value::number(codes[run.stage]);
    status[U("codeText")] = value::string(U("ran"));
    run.result[U("status")] = status;
    return codes[run.stage];
  }
};

// A scripted flow with faked steps, writing its run document into a
// folder of its own.
struct FakedFlow : ScriptedEngine {
  // The engine works with this very steps object, so codes and failures that a test sets later
  // still take effect. The folder is a member and is already constructed when this body runs, so
  // its path can be used.
  FakedFlow() {
    engine.useStageStepsStandIn(steps);
    engine.resultDataStorage = Vexaro::Kelvo::StorageNone;
    engine.resultJSONFile = (folder.path() / "result.json").wstring();
  }
  // A stage of that declared type.
  FakedFlow& stage(std::wstring name, std::wstring type, IDAGApi::TextList parents = {},
                   IDAGApi::TextList bound = {}) {
    // The declared type is set on top of the script from stageWithParents. Returning the flow lets
    // a test chain several stages and finish with reader.flow().
    auto script = stageWithParents(std::move(name), std::move(parents), std::move(bound));
    script.declaredType = std::move(type);
    reader.stage(std::move(script));
    return *this;
  }
  // Parses the file anew on each call, so after a second solve it shows the second run. Call it
  // after solve(), which writes the file.
  value document() const {
    return value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile)));
  }
  FakeSteps steps;
  kelvo::test::TempDirectory folder;
};

std::string text(const value& v) { return v.as_string(); }

TEST(StageRunner, SuccessSetsOfEachType) {
  // The same code can mean different things by type: 100 succeeds for a decision but fails for
  // datamining, and 200 succeeds for a simulation or a calculation. Optimization accepts 5002 and
  // even the negative -10, but not 7.
  const struct {
    const wchar_t* type;
    std::int32_t code;
    bool success;
  } cases[] = {
      {L"optimization", 5002, true}, {L"optimization", 7, false}, {L"optimization", -10, true},
      {L"simulation", 1, false},     {L"simulation", 200, true},  {L"calculation", 200, true},
      {L"calculation", 1, false},    {L"decision", 100, true},    {L"datamining", 0, true},
      {L"datamining", 100, false},
  };
  for (const auto& c : cases) {
    // A fresh flow per case, so that no status or metrics carry over from the case before.
    FakedFlow flow;
    flow.stage(L"s", c.type).reader.flow(L"f", L"");
    flow.steps.codes[L"s"] = c.code;
    flow.engine.solve();
    // Held in a variable because the status below is a reference into it.
    const value document = flow.document();
    const value& status = document.at("s").at("status");
    EXPECT_EQ(status.at("success").as_bool(), c.success) << c.type << ' ' << c.code;
    EXPECT_EQ(text(status.at("modelType")), Vexaro::toUtf8(c.type));
    EXPECT_EQ(flow.engine.getStageMetrics(L"s").succeeded, c.success);
    if (c.success) {
      EXPECT_EQ(flow.engine.statusCode, 0);
    } else {
      // The run reports -1 whatever code the stage gave, be it 7, 1 or 100; the stage's own code
      // stays in its status.
      EXPECT_EQ(flow.engine.statusCode, -1);
      EXPECT_EQ(flow.engine.statusMessage,
                L"Failed to solve " + std::wstring(c.type) + L" stage s");
    }
  }
}

TEST(StageRunner, EveryFailureEndsInTheStageStatus) {
  // Exceptions with a code of their own pass it to the stage status and give the run -1. The
  // workflow Exception has a fixed code of 400. A standard exception gives -4 for both stage and
  // run, and so does a thrown value that is no exception at all, which also gets the text "Unknown
  // Failure."
  const struct {
    std::function<void()> failure;
    std::int32_t engineCode;
    std::int32_t code;
    const char* codeText;
  } cases[] = {
      {[] { throw Corvane::CSolverException(7, L"no engine"); }, -1, 7, "no engine"},
      {[] { throw Vexaro::Exception("bad data", 12); }, -1, 12, "bad data"},
      {[] { throw Exception("not built yet"); }, -1, 400, "not built yet"},
      {[] { throw std::runtime_error("plain"); }, -4, -4, "plain"},
      {[] { throw 5; }, -4, -4, "Unknown Failure."},
  };
  for (const auto& c : cases) {
    FakedFlow flow;
    // This id is expected back as the "id" of the stage status.
    flow.engine.resourceID = L"run";
    flow.stage(L"s", L"simulation").reader.flow(L"f", L"");
    flow.steps.failures[L"s"] = c.failure;
    flow.engine.solve();
    const value document = flow.document();
    const value& status = document.at("s").at("status");
    EXPECT_EQ(status.at("code").as_integer(), c.code) << c.codeText;
    EXPECT_EQ(text(status.at("codeText")), c.codeText);
    EXPECT_EQ(text(status.at("id")), "run");
    EXPECT_FALSE(status.at("success").as_bool());
    // The step threw before writing a status, so the runner must supply the time fields itself.
    EXPECT_TRUE(status.has_field("solveTimestamp") && status.has_field("solveTime"));
    EXPECT_EQ(flow.engine.statusCode, c.engineCode);
    EXPECT_EQ(flow.engine.statusMessage, L"Failed to solve simulation stage s");
    EXPECT_FALSE(flow.engine.getStageMetrics(L"s").succeeded);
  }
}

TEST(StageRunner, AnUnknownTypeIsRefusedButAFailedParentComesFirst) {
  FakedFlow flow;
  // p has a child, so its result would normally be left out of the document; this setting keeps it
  // there to be checked.
  flow.engine.keepIntermediateResults = true;
  // The engine's model type overrides the declared "datamining", so both stages have an unknown
  // type. p is refused for it with 400, whereas q reports its failed parent, which shows that the
  // parent check comes before the type check.
  flow.engine.modelType = L"nonsense";
  flow.stage(L"p", L"datamining", {}, {L"r"}).stage(L"q", L"datamining", {L"p"});
  flow.reader.flow(L"f", L"");
  flow.engine.solve();
  const value document = flow.document();
  EXPECT_EQ(document.at("p").at("status").at("code").as_integer(), 400);
  EXPECT_EQ(text(document.at("p").at("status").at("codeText")), "Invalid or unknown model type.");
  EXPECT_EQ(text(document.at("q").at("status").at("codeText")),
            "Skipped execution. Required parent stage 'p' has failed.");
  EXPECT_EQ(flow.engine.statusCode, -1);
  EXPECT_TRUE(flow.steps.ran.empty());
}

TEST(StageRunner, AStageBelowAFailedParentIsSkipped) {
  FakedFlow flow;
  // Stage i depends on nothing and runs after p and q.
  flow.stage(L"p", L"datamining", {}, {L"r"}).stage(L"q", L"datamining", {L"p"});
  flow.stage(L"i", L"calculation").reader.flow(L"f", L"");
  // Code 1 is not a success for datamining, so p runs and fails, and q must not run.
  flow.steps.codes[L"p"] = 1;
  flow.engine.solve();
  // The failure stops only what depends on p; the unrelated stage i still runs.
  EXPECT_EQ(flow.steps.ran, (std::vector<std::wstring>{L"p", L"i"}));
  const value document = flow.document();
  const value& child = document.at("q").at("status");
  EXPECT_EQ(child.at("code").as_integer(), -1);
  EXPECT_EQ(text(child.at("codeText")), "Skipped execution. Required parent stage 'p' has failed.");
  // A skipped stage still gets a full status, with code -1 and a solve time of zero.
  EXPECT_EQ(child.at("solveTime").as_integer(), 0);
  EXPECT_FALSE(child.at("success").as_bool());
  EXPECT_TRUE(flow.engine.getStageMetrics(L"q").skipped);
  // The run keeps the failure and fails with it, though a stage after it
  // succeeded.
  const value& run = document.at("status");
  EXPECT_EQ(run.at("code").as_integer(), -1);
  EXPECT_EQ(text(run.at("codeText")), "Failed to solve datamining stage p");
  EXPECT_FALSE(run.at("success").as_bool());
  // p is neither a final stage nor kept as an intermediate result, so its failure is visible only
  // through the run status and the text on q.
  EXPECT_FALSE(document.has_field("p"));

  // The same flow without i, so the skipped q comes last. The run must fail here as well, with no
  // later success involved.
  FakedFlow alone;
  alone.stage(L"p", L"datamining", {}, {L"r"}).stage(L"q", L"datamining", {L"p"});
  alone.reader.flow(L"f", L"");
  alone.steps.codes[L"p"] = 1;
  alone.engine.solve();
  EXPECT_FALSE(alone.document().at("status").at("success").as_bool());
}

TEST(StageRunner, EachRunStartsFromSuccess) {
  FakedFlow flow;
  flow.stage(L"s", L"calculation").reader.flow(L"f", L"");
  flow.steps.codes[L"s"] = 1;
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, -1);
  // The same engine is solved twice. If solve() did not reset its status first, the -1 from the
  // first run would survive into this one.
  flow.steps.codes[L"s"] = 0;
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, 0);
  EXPECT_EQ(flow.engine.statusMessage, L"Success");
  EXPECT_EQ(flow.document().at("status").at("code").as_integer(), 0);
}

TEST(StageRunner, UnscopedParametersJoinTheStageWithoutOverwritingIt) {
  FakedFlow flow;
  flow.stage(L"s", L"calculation").reader.flow(L"f", L"");
  // A name without a stage prefix is unscoped, while "s.k" belongs to stage s. Solving s moves the
  // unscoped ones into it: j arrives as "moved", but k is already set there and keeps "own".
  flow.engine.setInputParam(L"k", L"unscoped");
  flow.engine.setInputParam(L"j", L"moved");
  flow.engine.setInputParam(L"s.k", L"own");
  flow.engine.solve(L"s");
  EXPECT_EQ(flow.engine.getInputParam(L"s", L"k"), L"own");
  EXPECT_EQ(flow.engine.getInputParam(L"s", L"j"), L"moved");
  // The unscoped k is gone after the run even though its value was not used.
  EXPECT_EQ(flow.engine.getInputParam(L"", L"k"), L"");
}

TEST(SolveDrivers, RefusalsBeforeAnyStageRuns) {
  FakedFlow standalone;
  standalone.stage(L"s", L"calculation").reader.flow(L"f", L"standalone");
  // Without a stage name, a standalone flow is refused for its response format. Passing an empty
  // name explicitly is a different error, checked next.
  EXPECT_THROW(standalone.engine.solve(), InvalidResponseFormat);
  EXPECT_THROW(standalone.engine.solve(L""), EmptyStage);
  EXPECT_TRUE(standalone.steps.ran.empty());
  FakedFlow flow;
  flow.stage(L"s", L"calculation").reader.flow(L"f", L"");
  // The flow itself could be solved; only the requested stage is unknown.
  EXPECT_THROW(flow.engine.solve(L"nope"), NoSuchStage);
}

TEST(SolveDrivers, AResultFileThatCannotBeWrittenFailsTheRun) {
  FakedFlow flow;
  flow.stage(L"s", L"calculation").reader.flow(L"f", L"");
  // The folder "missing" does not exist, so the file cannot be opened. The run does not throw; the
  // engine's own status is the one place to see the failure, as there is no document.
  flow.engine.resultJSONFile = (flow.folder.path() / "missing" / "result.json").wstring();
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, -1);
  EXPECT_EQ(flow.engine.statusMessage, L"Unable to write the result file.");
}

TEST(SolveDrivers, TheEarlierDatabaseIsNeverTheNewOne) {
  FakedFlow flow;
  flow.stage(L"s", L"calculation").reader.flow(L"f", L"");
  const std::wstring database = (flow.folder.path() / "results.db").wstring();
  // Known content in the file lets the last check detect whether the refused run truncated or
  // rewrote it.
  std::ofstream(Vexaro::toUtf8(database)) << "kept";
  flow.engine.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
  flow.engine.resultDBFile = database;
  // The extra "." makes this text differ from resultDBFile although both name the same file, so
  // comparing the two texts alone would not catch the clash.
  flow.engine.existingResultDBFile = (flow.folder.path() / "." / "results.db").wstring();
  EXPECT_THROW(flow.engine.solve(), IncorrectResultDataStorage);
  EXPECT_EQ(Vexaro::Util::readFile(database), L"kept");
}

TEST(SolveDrivers, ATrackerStopsTheRunAfterTheStage) {
  // Asks for a stop every time it is consulted. The tracker is declared before the flow, so it
  // outlives the engine that points to it.
  struct StopAfterFirst : WorkflowTracker {
    bool stopCallback() const override { return true; }
  } tracker;
  FakedFlow flow;
  flow.stage(L"a", L"calculation").stage(L"b", L"calculation").reader.flow(L"f", L"");
  flow.engine.tracker = &tracker;
  flow.engine.solve();
  // Neither stage depends on the other, so only the stop request can keep the second from running.
  // The check does not say which of them ran.
  EXPECT_EQ(flow.steps.ran.size(), 1u);
  // Copied, not referenced: the document is a temporary that is gone after this statement.
  const value status = flow.document().at("status");
  // A requested stop gets code 1 and still counts as success for the run, unlike code 1 from a
  // calculation or datamining stage.
  EXPECT_EQ(status.at("code").as_integer(), 1);
  EXPECT_EQ(text(status.at("codeText")), "Terminated by user request.");
  EXPECT_TRUE(status.at("success").as_bool());
  EXPECT_TRUE(tracker.getCompleted());
}

TEST(SolveDrivers, ATrackersSaveRequestIsServedAfterTheStage) {
  WorkflowTracker tracker;
  FakedFlow flow;
  flow.stage(L"a", L"calculation").reader.flow(L"f", L"");
  flow.engine.tracker = &tracker;
  flow.engine.resultDataStorage = Vexaro::Kelvo::DataStorageType(3);
  const std::filesystem::path saved = flow.folder.path() / "saved.db";
  // The request is made before the run starts and stays pending until stage a has finished.
  // Serving it writes the file and clears the flag, as checked below.
  tracker.saveDatabase(saved.wstring());
  flow.engine.solve();
  EXPECT_TRUE(std::filesystem::exists(saved));
  EXPECT_FALSE(tracker.state().saveRequested);
  EXPECT_EQ(tracker.getSolvedStages(), (Vexaro::StringVector{L"a"}));
}

// An earlier run of stage s1 (and of s10), its document and its database.
struct EarlierRun {
  // Writes a document and a database with entries meant to be confused with those of s1. "s10.x"
  // shares its first letters and "S1.x" differs only in case, so a loose match would pick them up.
  // The status says modelType "old" to show whether a reuse replaces it.
  explicit EarlierRun(const std::filesystem::path& folder)
      : document((folder / "earlier.json").wstring()), database((folder / "earlier.db").wstring()) {
    std::ofstream(Vexaro::toUtf8(document))
        << R"({"status":{},"results":{"s1":["a"],"s1.x":["b"],"s10.x":["c"],"S1.x":["d"]},)"
        << R"("s1":{"status":{"id":"old","code":0,"codeText":"Success","modelType":"old",)"
        << R"("success":true,"solveTimestamp":"then","solveTime":5},"value":3}})";
    Vexaro::Database::IDatabase earlier;
    earlier.open(database, Vexaro::Database::OpenMode::CreateMissing);
    Vexaro::DataFrame table;
    table.append(Vexaro::IntVector{1, 2});
    table.setColNames(Vexaro::StringVector{L"n"});
    // The same small table is stored under each name, since the reuse test compares table names
    // and not their contents.
    for (const wchar_t* name : {L"s1", L"s1.x", L"s10.x", L"S1.y"})
      earlier.create(name, table, false);
  }
  std::wstring document;
  std::wstring database;
};

TEST(StageRunner, AReusedStageTakesItsEarlierResultAndTables) {
  FakedFlow flow;
  EarlierRun earlier(flow.folder.path());
  flow.stage(L"s1", L"calculation").reader.flow(L"f", L"");
  // Reuse takes the skip list together with the earlier document; the earlier database supplies
  // the tables to copy into the new one.
  flow.engine.stagesToSkip = Vexaro::StringVector{L"s1"};
  flow.engine.existingResultJSONFile = earlier.document;
  flow.engine.existingResultDBFile = earlier.database;
  flow.engine.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
  flow.engine.resultDBFile = (flow.folder.path() / "new.db").wstring();
  flow.engine.solve();
  EXPECT_TRUE(flow.steps.ran.empty());
  const value document = flow.document();
  const value& status = document.at("s1").at("status");
  EXPECT_EQ(text(status.at("comment")), "Skipped execution. Reused previously available results.");
  EXPECT_TRUE(status.at("success").as_bool());
  // The earlier "old" is replaced by the type the stage has now, while id, solve time and
  // timestamp below keep their earlier values.
  EXPECT_EQ(text(status.at("modelType")), "calculation");
  EXPECT_EQ(document.at("s1").at("value").as_integer(), 3);
  const StageMetrics metrics = flow.engine.getStageMetrics(L"s1");
  EXPECT_TRUE(metrics.skipped && metrics.succeeded);
  EXPECT_EQ(metrics.solveTime, 5);
  EXPECT_EQ(metrics.iSolveTimestamp, L"then");
  EXPECT_EQ(metrics.iId, L"old");
  // Only "s1" itself and names starting with "s1." belong to the stage, so "s10.x" and "S1.x" are
  // left behind. The table names below follow the same rule.
  EXPECT_EQ(document.at("results").serialize(), R"({"s1":["a"],"s1.x":["b"]})");

  Vexaro::Database::IDatabase copied;
  // Opened read-only after the run, so the check itself cannot create a missing database.
  copied.open(flow.engine.resultDBFile, Vexaro::Database::OpenMode::ReadOnly);
  EXPECT_EQ(copied.getTables(), (Vexaro::StringVector{L"s1", L"s1.x"}));
}

TEST(StageRunner, UnusableEarlierResultsFailTheStage) {
  // Three kinds of unusable document: text that is not JSON, a "results" entry that is an array
  // and not an object, and a stage status that lacks most of its fields.
  for (const char* earlier : {"not json", R"({"results":[1],"s1":{"status":{}}})",
                              R"({"s1":{"status":{"id":"x"}}})"}) {
    FakedFlow flow;
    const std::wstring file = (flow.folder.path() / "earlier.json").wstring();
    std::ofstream(Vexaro::toUtf8(file)) << earlier;
    flow.stage(L"s1", L"calculation").reader.flow(L"f", L"");
    flow.engine.stagesToSkip = Vexaro::StringVector{L"s1"};
    flow.engine.existingResultJSONFile = file;
    flow.engine.solve();
    EXPECT_EQ(flow.document().at("s1").at("status").at("code").as_integer(), -4) << earlier;
    // The runner does not fall back to solving the stage when its earlier result cannot be used;
    // the stage just fails with -4.
    EXPECT_TRUE(flow.steps.ran.empty());
  }
}

}  // namespace
