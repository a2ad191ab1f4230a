// Workflows of data-mining stages read by the model reader and run by the
// data-science engine.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/WorkflowTracker.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/Utf8.h"
#include "support/TempDirectory.h"

#include <cpprest/json.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace DAG::Kelvo;

namespace {

std::wstring examplePath(const char* path) {
  const char* root = std::getenv("KELVO_SOURCE_DIR");
  std::wstring wide;
  Vexaro::decodeUtf8(std::string(root ? root : ".") + "/examples/" + path, wide);
  return wide;
}

// The trend-review example, its result document in a folder of its own.
struct ExampleFlow {
  ExampleFlow() {
    engine.model = examplePath("workflow/trend-review.kelvo");
    engine.dataPath = examplePath("datamining");
    engine.resultJSONFile = (folder.path() / "result.json").wstring();
  }
  web::json::value document() const {
    return web::json::value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile)));
  }
  IModeler engine;
  kelvo::test::TempDirectory folder;
};

TEST(DataMiningFlow, AStageWithItsParentsKeepsOnlyThatStage) {
  ExampleFlow flow;
  flow.engine.solve(L"trend");
  const web::json::value document = flow.document();
  EXPECT_EQ(document.at("status").at("code").as_integer(), 0) << document.serialize();
  EXPECT_FALSE(document.has_field("review"));
  EXPECT_EQ(document.at("trend").at("predict1").at("predictions").at("colNames").serialize(),
            R"(["x","predictions"])");
  EXPECT_EQ(flow.engine.getStageMetrics(L"trend").datamining.numTrainingRows, 8);
  EXPECT_EQ(flow.engine.getStageMetrics(L"review").statusCode, kStageNotAttempted);
}

TEST(DataMiningFlow, ResultsInADatabaseFileAreFoundByName) {
  ExampleFlow flow;
  flow.engine.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
  flow.engine.resultDBFile = (flow.folder.path() / "results.db").wstring();
  flow.engine.solve();
  ASSERT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
  const Vexaro::DataFrame scored = flow.engine.getResult(L"trend", L"predict1.predictions");
  EXPECT_EQ(scored.getColNames(), (Vexaro::StringVector{L"x", L"predictions"}));
  EXPECT_NEAR(scored(1, 1).toDouble(), 21.005952380952376, 1e-9);
  // A second run replaces the database it made.
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
}

TEST(DataMiningFlow, AModelWithoutStagesRunsAsItsOnlyStage) {
  ExampleFlow flow;
  flow.engine.model = examplePath("datamining/regression.kelvo");
  flow.engine.solve();
  const web::json::value document = flow.document();
  EXPECT_EQ(document.at("status").at("code").as_integer(), 0) << document.serialize();
  EXPECT_TRUE(document.at("status").has_field("solveTime"));
  EXPECT_EQ(document.at("results").at("predict1.predictions").serialize(), "[]");
  EXPECT_EQ(flow.engine.getStageMetrics(L"").iType, L"datamining");
}

// Hears the progress messages of the run.
class ProgressMessages : public WorkflowTracker {
 public:
  void progressCallback() const override { heard.push_back(getProgressMessage()); }
  mutable std::vector<std::wstring> heard;
};

TEST(DataMiningFlow, AStagesFitTellsTheWorkflowTrackerHowFarItIs) {
  ExampleFlow flow;
  std::wstring model = Vexaro::Util::readFile(examplePath("datamining/regression.kelvo"));
  const std::wstring algorithm = L"algorithm: \"linearRegression\"";
  model.replace(model.find(algorithm), algorithm.size(),
                L"algorithm: \"neuralNetwork\", parameters: {numEpochs: 40}");
  const std::filesystem::path path = flow.folder.path() / "network.kelvo";
  std::ofstream(path) << Vexaro::toUtf8(model);
  flow.engine.model = path.wstring();
  ProgressMessages tracker;
  flow.engine.tracker = &tracker;
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
  EXPECT_NE(std::find(tracker.heard.begin(), tracker.heard.end(), L"[Progress] epoch 0.000000%"),
            tracker.heard.end());
}

}  // namespace
