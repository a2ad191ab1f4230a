// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/engine/actions/ActionLookups.h"
#include "kelvomod/engine/actions/ResultDocument.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "support/TempDirectory.h"

#include <stdexcept>

namespace Vexaro::Kelvo {
namespace {

// The values become the rows of a single column: {1, 2, 3} gives three rows named v.
DataFrame columnFrame(std::initializer_list<double> values) {
  DataFrame frame;
  frame.append(Vector(values));
  frame.setColNames({L"v"});
  return frame;
}

// The evaluations are handed over as raw text, which is parsed only when the action is prepared.
std::shared_ptr<Action> actionNamed(const std::wstring& name, const TextPropertyTable& properties,
                                    const std::wstring& evaluations = L"") {
  auto action = std::make_shared<Action>();
  action->name = name;
  action->stringProperties = properties;
  action->evaluationsText = evaluations;
  return action;
}

// Gives each test an engine with three datasets, of which only d1 has a target, and one CSV source
// whose connection is relative to the temporary data folder.
class ActionPreparationTest : public ::testing::Test {
 protected:
  ActionPreparationTest() {
    addDataset(L"d1", columnFrame({1, 2, 3}), columnFrame({7, 8, 9}));
    addDataset(L"d2", columnFrame({4, 5}), DataFrame());
    addDataset(L"sim", columnFrame({6}), DataFrame());
    engine.settings.dataPath = data.path().wstring();
    addSource(L"out", Keyword::DATA_TYPE_CSV, L"res/out.csv");
  }
  void addDataset(const std::wstring& name, const DataFrame& frame, const DataFrame& target) {
    auto dataset = Dataset::create();
    dataset->name = name;
    dataset->frame = frame;
    dataset->targetFrame = target;
    // The qualified name calls the base class's function directly.
    engine.ModelDescription::addDataset(name, dataset);
  }
  void addSource(const std::wstring& name, const std::wstring& kind,
                 const std::wstring& connection) {
    auto source = DataSource::create();
    source->name = name;
    // An empty argument leaves the property out instead of storing an empty text, so tests can set
    // up a source that lacks its type or connection.
    if (!kind.empty()) source->stringProperties[Keyword::DATA_TYPE] = kind;
    if (!connection.empty()) source->stringProperties[L"connection"] = connection;
    source->stringProperties[L"selection"] = L"sheet";
    engine.setDataSource(name, source);
  }
  // Prepares an action named fit1 and returns a reference into the engine's records, not a copy. A
  // later call prepares the same name again, so finish with one result before asking for the next.
  const ExportList& prepared(const std::wstring& evaluations) {
    engine.prepareAction(*actionNamed(L"fit1", {}, evaluations));
    return *engine.evaluationRecords.find(L"fit1");
  }

  // Declared before the engine, so the folder is created first and removed last.
  kelvo::test::TempDirectory data;
  IEngine engine;
};

TEST_F(ActionPreparationTest, FramesComeFromTheNamedDatasets) {
  // When both are given, "data" wins over "trainData", as the name d1 shows.
  const ActionData fromData =
      engine.getActionData(*actionNamed(L"a", {{L"data", L"d1"}, {L"trainData", L"d2"}}));
  EXPECT_EQ(fromData.dataSetName, L"d1");
  // The second feature slot is reserved for validation data and stays empty when no validation set
  // is named.
  ASSERT_EQ(fromData.features.size(), 2u);
  EXPECT_EQ(fromData.features[0].getNumRows(), 3u);
  EXPECT_TRUE(fromData.features[1].empty());
  ASSERT_EQ(fromData.targets.size(), 2u);
  EXPECT_EQ(fromData.targets[0](0, 0).toDouble(), 7);
  EXPECT_TRUE(fromData.spare.empty());
  EXPECT_TRUE(fromData.simulationFrame.empty());

  // No target frame: one (empty) target; a validation set adds its frame.
  const ActionData fromTrainData = engine.getActionData(*actionNamed(
      L"a", {{L"trainData", L"d2"}, {L"validData", L"d1"}, {L"simulationData", L"sim"}}));
  EXPECT_EQ(fromTrainData.dataSetName, L"d2");
  ASSERT_EQ(fromTrainData.features.size(), 2u);
  EXPECT_EQ(fromTrainData.features[1].getNumRows(), 3u);
  EXPECT_EQ(fromTrainData.targets.size(), 1u);
  EXPECT_EQ(fromTrainData.simulationFrame.getNumRows(), 1u);

  // An action that names no dataset is no failure here; the caller gets empty lists and has to
  // check for them.
  const ActionData none = engine.getActionData(*actionNamed(L"a", {}));
  EXPECT_TRUE(none.features.empty() && none.targets.empty());

  // The main, the validation and the simulation dataset must each exist. In every case the message
  // has to quote the name that is missing, not that of a dataset that was found.
  for (const TextPropertyTable& properties :
       {TextPropertyTable{{L"data", L"zz"}},
        TextPropertyTable{{L"data", L"d1"}, {L"validData", L"zz"}},
        TextPropertyTable{{L"data", L"d1"}, {L"simulationData", L"zz"}}}) {
    try {
      engine.getActionData(*actionNamed(L"a", properties));
      // Reached only when nothing was thrown.
      ADD_FAILURE() << "no failure";
    } catch (const UnableToRetrieveDataset& e) {
      EXPECT_NE(std::string(e.what()).find("'zz'"), std::string::npos) << e.what();
    }
  }
}

TEST_F(ActionPreparationTest, EvaluationRecordsFromStringsAndObjects) {
  // The text may start with its key, may mix plain strings with objects, and may spell the member
  // names in any case.
  const ExportList& records = prepared(
      L"evaluations : [\"a\", {\"Name\": \"b\", \"Binding\": \"out\", "
      L"\"HEADER\": false}]");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].first, L"a");
  // A plain string gets the defaults: a frame with a header and no connection.
  EXPECT_TRUE(records[0].second.asDataFrame && records[0].second.withHeader);
  EXPECT_EQ(records[0].second.connection, L"");
  const ExportInfo& b = records[1].second;
  EXPECT_EQ(records[1].first, L"b");
  EXPECT_EQ(b.dataKind, Keyword::DATA_TYPE_CSV);
  // The source's relative connection is put behind the data folder with "//" between them, while
  // the selection is taken over as it is.
  EXPECT_EQ(b.connection, data.path().wstring() + L"//res/out.csv");
  EXPECT_EQ(b.selection, L"sheet");
  EXPECT_TRUE(b.asDataFrame);
  EXPECT_FALSE(b.withHeader);
  EXPECT_FALSE(b.store);

  // The model name goes in front of the collected names, but the "results" member of the document
  // lists them without it.
  engine.settings.name = L"m";
  engine.modelName = L"m";
  EXPECT_EQ(engine.collectEvaluations(true), (StringVector{L"m.fit1.a", L"m.fit1.b"}));
  web::json::value document = makeStatusDocument(engine, RunMode::Solve);
  fillResults(document, engine);
  EXPECT_EQ(document.at(U("results")).serialize(), "[\"fit1.a\",\"fit1.b\"]");

  // Keep-evaluations off: only the results wanted for binding, and a
  // dropped element is not read further.
  engine.settings.keepEvaluations = false;
  // Names to keep have the form action.evaluation, so "fit1.b" keeps b and drops a and c. The
  // source "bare" has no type, which would raise an error if c's binding were looked up.
  engine.settings.resultsForBinding = StringVector{L"fit1.b"};
  addSource(L"bare", L"", L"");
  const ExportList& kept =
      prepared(L"[\"a\", {\"name\": \"c\", \"binding\": \"bare\"}, {\"Name\": \"b\"}]");
  // One record instead of three: preparing the action again replaces its earlier list.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].first, L"b");
}

TEST_F(ActionPreparationTest, SettingsShapeTheRecords) {
  // These settings must be in place before the records are prepared, since they are worked into
  // each record at that time.
  engine.settings.simplifyResults = true;
  engine.settings.isTerminal = false;
  engine.settings.resultDataStorage = StorageDatabase;
  const ExportList& records = prepared(
      L"[\"a\", {\"name\": \"b\"}, {\"name\": "
      L"\"c\", \"binding\": \"nothing\"}]");
  ASSERT_EQ(records.size(), 3u);
  // Under these settings a plain string loses frame and header, while an object keeps both.
  EXPECT_FALSE(records[0].second.asDataFrame || records[0].second.withHeader);
  EXPECT_TRUE(records[1].second.asDataFrame && records[1].second.withHeader);
  EXPECT_TRUE(records[0].second.store && records[1].second.store);
  // A binding to an unknown source is tolerated: the record stays, with an empty data kind.
  EXPECT_EQ(records[2].second.dataKind, L"");
  EXPECT_TRUE(prepared(L"").empty());
}

TEST_F(ActionPreparationTest, BoundConnectionsStayInsideTheDataFolder) {
  // A database connection is not a path, so it passes through without the data folder in front.
  addSource(L"db", Keyword::DATA_TYPE_MSSQL, L"Server=s;Database=d");
  EXPECT_EQ(prepared(L"[{\"name\": \"a\", \"binding\": \"db\"}]")[0].second.connection,
            L"Server=s;Database=d");
  // Three ways to leave the folder: climbing up, a drive letter and an absolute path. Each turn
  // registers "far" anew with the next connection.
  for (const wchar_t* outside : {L"../out.csv", L"C:\\x\\out.csv", L"/etc/out.csv"}) {
    addSource(L"far", Keyword::DATA_TYPE_JSON, outside);
    try {
      prepared(L"[{\"name\": \"a\", \"binding\": \"far\"}]");
      ADD_FAILURE() << "not refused";
    } catch (const Vexaro::Exception& e) {
      EXPECT_STREQ(e.what(), "Data source 'far' lies outside the data folder.");
    }
  }
}

TEST_F(ActionPreparationTest, MalformedEvaluationsFailAsTheirKind) {
  // One source lacks the type and the other the connection; a record bound to either can't be
  // exported.
  addSource(L"nokind", L"", L"x.csv");
  addSource(L"noconnection", Keyword::DATA_TYPE_CSV, L"");
  // These texts are valid JSON whose elements have the wrong type or a binding that can't be used,
  // so they raise the engine's own exception instead of a JSON one.
  for (const wchar_t* text : {L"evaluations : [1]", L"[\"a\", [\"b\"]]", L"[null]",
                              L"[{\"name\": \"a\", \"binding\": \"nokind\"}]",
                              L"[{\"name\": \"a\", \"binding\": \"noconnection\"}]"}) {
    EXPECT_THROW(prepared(text), FailedToRetrieveEvaluations) << text;
  }
  // An object is cut at its first "[", which leaves no JSON.
  for (const wchar_t* text :
       {L"[1 2]", L"[{\"binding\": \"out\"}]", L"[{\"name\": 3}]", L"{\"a\": [1]}"})
    EXPECT_THROW(prepared(text), web::json::json_exception) << text;
  // Without any "[" the failure is std::out_of_range, though an entirely empty text is accepted as
  // no evaluations.
  EXPECT_THROW(prepared(L"evaluations : 3"), std::out_of_range);
}

TEST(ActionLookups, NamesAreExactAndFamiliesMustFit) {
  IEngine engine;
  // Type, algorithm and description have to be set before createEstimators, which uses them to
  // fill in the description's estimator.
  engine.modelType = ModelType::REGRESSION;
  auto description = std::make_shared<SupervisedEstimator>();
  description->name = L"e1";
  engine.setSupervisedEstimator(description);
  engine.algorithm = ModelAlgorithm::LINEAR_REGRESSION;
  engine.createEstimators();
  auto fitted = actionNamed(L"fit1", {});
  // Registers fit1 without running it, so the name is known but has no fitted model yet.
  engine.ModelDescription::addAction(L"fit1", fitted, false);

  const auto user = actionNamed(L"p", {{L"estimator", L"e1"}, {Keyword::MODEL, L"fit1"}});
  EXPECT_EQ(findSupervisedEstimator(engine, *user), description->estimator);
  // Unlike the member names of an evaluation, estimator names are compared with case.
  EXPECT_EQ(findSupervisedEstimator(engine, *actionNamed(L"p", {{L"estimator", L"E1"}})), nullptr);
  EXPECT_EQ(findTimeSeriesEstimator(engine, *user), nullptr);
  EXPECT_EQ(findFittedSupervisedModel(engine, *user),
            nullptr);  // not fitted yet
  EXPECT_EQ(findScoringModel(engine, *user), nullptr);
  // The estimator is not created again, so the lookup judges the family by the model type at the
  // time of the call: classification still fits a supervised estimator, clustering doesn't.
  engine.modelType = ModelType::CLASSIFICATION;
  EXPECT_EQ(findSupervisedEstimator(engine, *user), description->estimator);
  engine.modelType = ModelType::CLUSTERING;
  EXPECT_EQ(findSupervisedEstimator(engine, *user), nullptr);
}

}  // namespace
}  // namespace Vexaro::Kelvo
