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

// Builds the path of a file under examples/ in the source tree that KELVO_SOURCE_DIR names, or in
// the current directory when the variable is unset. The result is wide text because the engine's
// path settings take that.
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
    // The model comes from the source tree but the result goes to the temporary folder, so a run
    // leaves the examples untouched. Tests that replace the model keep this data path, and data
    // files named in their models are still found through it.
    engine.dataPath = examplePath("datamining");
    engine.resultJSONFile = (folder.path() / "result.json").wstring();
  }
  // Reads the file afresh on each call, so it shows the latest run and needs a solve before it.
  web::json::value document() const {
    return web::json::value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile)));
  }
  IModeler engine;
  kelvo::test::TempDirectory folder;
};

TEST(DataMiningFlow, AStageWithItsParentsKeepsOnlyThatStage) {
  ExampleFlow flow;
  // Naming a stage limits the run to that stage and the ones it depends on. The stage review
  // therefore has no member in the document, and its metrics keep the status of a stage that was
  // not attempted.
  flow.engine.solve(L"trend");
  const web::json::value document = flow.document();
  EXPECT_EQ(document.at("status").at("code").as_integer(), 0) << document.serialize();
  EXPECT_FALSE(document.has_field("review"));
  EXPECT_EQ(document.at("trend").at("predict1").at("predictions").at("colNames").serialize(),
            R"(["x","predictions"])");
  // The eight rows of regression.csv, x = 1 to 8.
  EXPECT_EQ(flow.engine.getStageMetrics(L"trend").datamining.numTrainingRows, 8);
  EXPECT_EQ(flow.engine.getStageMetrics(L"review").statusCode, kStageNotAttempted);
}

TEST(DataMiningFlow, ResultsInADatabaseFileAreFoundByName) {
  ExampleFlow flow;
  // With database storage the result tables go to resultDBFile, and getResult finds one by its
  // stage and the path action.result.
  flow.engine.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
  flow.engine.resultDBFile = (flow.folder.path() / "results.db").wstring();
  flow.engine.solve();
  ASSERT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
  const Vexaro::DataFrame scored = flow.engine.getResult(L"trend", L"predict1.predictions");
  EXPECT_EQ(scored.getColNames(), (Vexaro::StringVector{L"x", L"predictions"}));
  // Row 1 holds x = 10, and the fitted line gives 1.0178571 + 1.9988095 * 10 = 21.0059524.
  EXPECT_NEAR(scored(1, 1).toDouble(), 21.005952380952376, 1e-9);
  // A second run replaces the database it made.
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
}

TEST(DataMiningFlow, AModelWithoutStagesRunsAsItsOnlyStage) {
  ExampleFlow flow;
  // A standalone model has no stage names: its result is listed as "predict1.predictions" without
  // a stage in front, and its metrics are kept under the empty name.
  flow.engine.model = examplePath("datamining/regression.kelvo");
  flow.engine.solve();
  const web::json::value document = flow.document();
  EXPECT_EQ(document.at("status").at("code").as_integer(), 0) << document.serialize();
  EXPECT_TRUE(document.at("status").has_field("solveTime"));
  EXPECT_EQ(document.at("results").at("predict1.predictions").serialize(), "[]");
  EXPECT_EQ(flow.engine.getStageMetrics(L"").iType, L"datamining");
}

// A calculation stage that sums a fitted line's predictions for the x
// values of new.csv. The line through regression.csv is y = a + b x.
double sumOfPredictions(const char* xValues, Vexaro::Kelvo::DataStorageType storage) {
  // Runs the whole flow in a folder of its own, so that runs with different storage or x values
  // share no files. Returns the total that the Report stage calculated.
  kelvo::test::TempDirectory folder;
  // The model names its data files without a folder, so both CSV files are put in the folder that
  // dataPath points to.
  std::filesystem::copy_file(Vexaro::toUtf8(examplePath("datamining/regression.csv")),
                             folder.path() / "regression.csv");
  std::ofstream(folder.path() / "new.csv") << xValues;
  // The trend stage fits the line on d1 and predicts for d2; Report binds forecast to those
  // predictions and sums them. The sum shows exactly which columns were handed on, since an extra
  // column would be added to it.
  std::ofstream(folder.path() / "flow.kelvo")
      << "{flowName: \"flow\",\n"
         " trend: {dataSources: {observed: {type: \"csv\", connection: \"regression.csv\"},\n"
         "                       fresh: {type: \"csv\", connection: \"new.csv\"}},\n"
         "         datasets: {d1: {binding: \"observed\", targetCol: \"y\"}, d2: {binding: \"fresh\"}},\n"
         "         estimator: {line: {type: \"regression\", algorithm: \"linearRegression\"}},\n"
         "         actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"line\"},\n"
         "                   predict1: {action: \"predict\", fittedModel: \"fit1\", data: \"d2\",\n"
         "                              evaluations: [\"predictions\"]}}},\n"
         " Report: {modelType: \"calculation\",\n"
         "          inputParameters: {forecast: {value: \"trend.predict1.predictions\"}},\n"
         "          outputResults: {total: {finalValue: []}},\n"
         "          formulas: {total: {formula: \"=SUM(forecast)\"}}}}";
  IModeler engine;
  engine.model = (folder.path() / "flow.kelvo").wstring();
  engine.dataPath = folder.path().wstring();
  engine.resultJSONFile = (folder.path() / "result.json").wstring();
  engine.resultDataStorage = storage;
  // Only file storage gets a database path. The in-memory kind runs without one.
  if (storage == Vexaro::Kelvo::StorageDatabase)
    engine.resultDBFile = (folder.path() / "results.db").wstring();
  engine.solve();
  EXPECT_EQ(engine.statusCode, 0) << Vexaro::toUtf8(engine.statusMessage);
  const web::json::value document =
      web::json::value::parse(Vexaro::toUtf8(Vexaro::Util::readFile(engine.resultJSONFile)));
  // data lists columns, so this is the first row of the first column, the single cell of total.
  return document.at("Report").at("total").at("finalValue").at("data").at(0).at(0).as_double();
}

TEST(DataMiningFlow, AParentsPredictionsHandOnThePredictionsAloneWhateverTheInputsNumberType) {
  // The least-squares line of regression.csv (x = 1..8).
  const double intercept = 1.0178571428571432, slope = 1.9988095238095238;
  // Each kind of storage hands the parent's predictions to the child by its own route, and all
  // must give the same sum.
  const Vexaro::Kelvo::DataStorageType storages[] = {
      Vexaro::Kelvo::StorageNone, Vexaro::Kelvo::StorageDatabase,
      Vexaro::Kelvo::DataStorageType(3)};  // the result document, a database file, one in memory
  for (const auto storage : storages) {
    // Two predictions add up to 2 * intercept + (5 + 10) * slope, about 32.018. Had the x column
    // been handed on as well, the sum would be 15 higher.
    EXPECT_NEAR(sumOfPredictions("x\n5\n10\n", storage), 2 * intercept + 15 * slope, 1e-9)
        << storage;
    // The same with real x values, 5.5 + 10.5 = 16, so the input column is no longer an integer
    // column. The sum is about 34.017.
    EXPECT_NEAR(sumOfPredictions("x\n5.5\n10.5\n", storage), 2 * intercept + 16 * slope, 1e-9)
        << storage;
  }
}

TEST(DataMiningFlow, ABindingToAResultTheParentDoesNotListSaysWhatItLists) {
  kelvo::test::TempDirectory folder;
  // Plan lists only chairs in its outputResults, while Report binds made to
  // Plan.tables.finalValue, which has the right form but names a result that Plan does not give.
  std::ofstream(folder.path() / "flow.kelvo")
      << "{flowName: \"f\",\n"
         " Plan: {modelType: \"optimization\", outputResults: {chairs: {finalValue: []}},\n"
         "        variables: {chairs: {value: 0, lower: 0, upper: 10}},\n"
         "        objective: {name: \"profit\", formula: \"=30*chairs\", sense: \"max\"}},\n"
         " Report: {modelType: \"calculation\",\n"
         "          inputParameters: {made: {value: \"Plan.tables.finalValue\"}},\n"
         "          outputResults: {revenue: {finalValue: []}},\n"
         "          formulas: {revenue: {formula: \"=2*made\"}}}}";
  IModeler engine;
  engine.model = (folder.path() / "flow.kelvo").wstring();
  engine.resultJSONFile = (folder.path() / "result.json").wstring();
  engine.solve();
  EXPECT_NE(engine.statusCode, 0);
  // The message must name the missing result, the parent stage and what that stage does list, so
  // that the author of a model can correct the binding from the message alone.
  EXPECT_NE(engine.statusMessage.find(L"tables.finalValue; stage 'Plan' lists no such result in its "
                                      L"outputResults (it lists chairs.finalValue)"),
            std::wstring::npos)
      << Vexaro::toUtf8(engine.statusMessage);
}

// A train/test split run as stages (examples/workflow/iris-split.kelvo): the
// neighbours fitted on the training pick score the test pick as
// scikit-learn's three nearest neighbours do on the engine's own split
// (reference/iris-split-reference.py): 43 of 45 right, two virginica taken
// for versicolor.
TEST(DataMiningFlow, ATrainTestSplitAsStagesScoresAsItsPeerDoes) {
  ExampleFlow flow;
  flow.engine.model = examplePath("workflow/iris-split.kelvo");
  flow.engine.solve();
  ASSERT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
  const web::json::value scores = flow.document().at("neighbours").at("predict1");
  // The diagonal of the matrix below holds the right answers, 16 + 13 + 14 = 43, and the 2 in its
  // second column are the remaining rows of the 45. The exact comparison holds because both sides
  // are the same quotient of whole numbers.
  EXPECT_EQ(scores.at("accuracy").as_double(), 43.0 / 45.0);
  // Column by column: a column per predicted class, a row per actual class.
  EXPECT_EQ(scores.at("confusionMatrix").at("data").serialize(), "[[16,0,0],[0,13,2],[0,0,14]]");
}

// The same two picks as transformers of one stage: the second replaces the
// first, so the action naming the first fails saying so, and the neighbours
// never fit the test rows in place of the training rows.
TEST(DataMiningFlow, TwoPicksOfOneStageFailNamingTheReplacedOne) {
  ExampleFlow flow;
  // The split stage marks each row as training or test in a Partition column, pick selects each
  // part with its own SQL transformer, and neighbours fits on one part and scores the other.
  // Partition is excluded from the columns used for fitting, since it only tells which part a row
  // belongs to.
  std::ofstream(flow.folder.path() / "picks.kelvo")
      << "{flowName: \"picks\",\n"
         " split: {dataSources: {flowers: {type: \"csv\", connection: \"iris.csv\"}},\n"
         "  datasets: {all: {binding: \"flowers\"}},\n"
         "  transformer: {parts: {type: \"transformation\", algorithm: \"partitioning\",\n"
         "   parameters: {ratios: [[\"training\", 0.7], [\"test\", 0.3]], seed: 7}}},\n"
         "  actions: {split1: {action: \"transform\", data: \"all\", transformer: \"parts\",\n"
         "   evaluations: [\"transformedData\"]}}},\n"
         " pick: {dataSources: {parted: {type: \"stage\", connection: \"split\",\n"
         "   selection: \"split1.transformedData\"}},\n"
         "  datasets: {rows: {binding: \"parted\"}},\n"
         "  transformer: {\n"
         "   trainPick: {type: \"transformation\", algorithm: \"sql\",\n"
         "    parameters: {query: \"SELECT * FROM rows WHERE Partition = 'training'\"}},\n"
         "   testPick: {type: \"transformation\", algorithm: \"sql\",\n"
         "    parameters: {query: \"SELECT * FROM rows WHERE Partition = 'test'\"}}},\n"
         "  actions: {training: {action: \"transform\", transformer: \"trainPick\",\n"
         "    evaluations: [\"transformedData\"]},\n"
         "   test: {action: \"transform\", transformer: \"testPick\",\n"
         "    evaluations: [\"transformedData\"]}}},\n"
         " neighbours: {dataSources: {\n"
         "   training: {type: \"stage\", connection: \"pick\", selection: \"training.transformedData\"},\n"
         "   test: {type: \"stage\", connection: \"pick\", selection: \"test.transformedData\"}},\n"
         "  datasets: {d1: {binding: \"training\", targetCol: \"species\",\n"
         "   excludedCols: [\"Partition\"]},\n"
         "   d2: {binding: \"test\", targetCol: \"species\", excludedCols: [\"Partition\"]}},\n"
         "  estimator: {knn: {type: \"classification\", algorithm: \"nearestNeighbors\"}},\n"
         "  actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"knn\"},\n"
         "   predict1: {action: \"predict\", fittedModel: \"fit1\", data: \"d2\",\n"
         "    evaluations: [\"accuracy\"]}}}}";
  flow.engine.model = (flow.folder.path() / "picks.kelvo").wstring();
  flow.engine.solve();
  EXPECT_NE(flow.engine.statusCode, 0);
  // The failure is read from the stage pick, where the replaced transformer was named, and not
  // from the run's overall message.
  EXPECT_EQ(Vexaro::toUtf8(flow.engine.getStatusMessage(L"pick")),
            "Unsupported transformer. Action 'training' names transformer 'trainPick', which "
            "transformer 'testPick' replaced: a model keeps one entry of each family (use one "
            "stage per entry).");
  // The stage neighbours still has a member in the document, as at() would throw otherwise, but it
  // must hold no scores, because its input was never made.
  EXPECT_FALSE(flow.document().at("neighbours").has_field("predict1"));
}

// Hears the progress messages of the run.
class ProgressMessages : public WorkflowTracker {
 public:
  // The callback is const in the base class, so the list it fills has to be mutable.
  void progressCallback() const override { heard.push_back(getProgressMessage()); }
  mutable std::vector<std::wstring> heard;
};

TEST(DataMiningFlow, AStagesFitTellsTheWorkflowTrackerHowFarItIs) {
  ExampleFlow flow;
  // Makes a neural network model out of the regression example by replacing its algorithm, because
  // a network is fitted in epochs and so has progress to report. The text searched for must match
  // the example exactly: if it is not found, replace throws std::out_of_range and the test fails
  // here.
  std::wstring model = Vexaro::Util::readFile(examplePath("datamining/regression.kelvo"));
  const std::wstring algorithm = L"algorithm: \"linearRegression\"";
  model.replace(model.find(algorithm), algorithm.size(),
                L"algorithm: \"neuralNetwork\", parameters: {numEpochs: 40}");
  // The changed model lies in the temporary folder, while its data is still found through the data
  // path set by ExampleFlow.
  const std::filesystem::path path = flow.folder.path() / "network.kelvo";
  std::ofstream(path) << Vexaro::toUtf8(model);
  flow.engine.model = path.wstring();
  ProgressMessages tracker;
  // The engine is given a plain pointer, so the tracker has to live until solve returns.
  flow.engine.tracker = &tracker;
  flow.engine.solve();
  EXPECT_EQ(flow.engine.statusCode, 0) << Vexaro::toUtf8(flow.engine.statusMessage);
  // Only the message for the start of the fit is looked for, among whatever else was heard, so the
  // test does not depend on how many messages a run sends.
  EXPECT_NE(std::find(tracker.heard.begin(), tracker.heard.end(), L"[Progress] epoch 0.000000%"),
            tracker.heard.end());
}

}  // namespace
