/*
 * Exercises the container that holds one model: its actions, datasets, data sources, estimator
 * slots and scoring model, with the run's status beside them. The tests fill it directly, without
 * parsing a document, and read back order, lookup and replacement. These rules differ by kind of
 * object: a repeated dataset name keeps the first, while a repeated source or action name keeps
 * the last. Starting a run empties the model and its status but leaves the settings alone.
 */
#include "kelvomod/engine/ModelDescription.h"

#include "kelvomod/engine/EngineWords.h"
#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/Clustering/KMeans.h"
#include "platform/vexarosdk/KelvoWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Vexaro::Kelvo;

namespace {

// Sets just the name and the kind, which is what the ordering depends on besides the flag passed
// to addAction.
std::shared_ptr<Action> actionOfKind(const std::wstring& name, const std::wstring& kind) {
  auto action = std::make_shared<Action>();
  action->name = name;
  action->stringProperties[Word::ACTION] = kind;
  return action;
}

// The added actions are delivered in the order listed, and the result depends on it, since each
// one is placed when it arrives.
struct ActionOrderCase {
  const char* title;
  std::vector<std::tuple<std::wstring, std::wstring, bool>> added;  // name, kind, after fit
  std::vector<std::wstring> order;
};

TEST(ModelDescriptionTest, FitsGoFirstAndScoringPredictionsFollowTheFirstFit) {
  // The first case in steps: load gives [load]; train is a fit and goes to the front, [train,
  // load]; score is flagged to follow the fit and goes right behind it, [train, score, load].
  // Without a fit in the list, a flagged action is simply appended.
  const std::vector<ActionOrderCase> cases = {
      {"scoring after the fit",
       {{L"load", L"predict", false}, {L"train", L"fit", false}, {L"score", L"predict", true}},
       {L"train", L"score", L"load"}},
      {"plain predictions at the end",
       {{L"load", L"predict", false}, {L"train", L"fit", false}, {L"score", L"predict", false}},
       {L"train", L"load", L"score"}},
      {"each fit to the front", {{L"a", L"fit", false}, {L"b", L"fit", false}}, {L"b", L"a"}},
      {"a kind written Fit is a fit",
       {{L"p", L"predict", false}, {L"f", L"Fit", false}},
       {L"f", L"p"}},
      {"scoring without a fit at the end",
       {{L"s", L"predict", true}, {L"t", L"transform", false}},
       {L"s", L"t"}},
      {"a redefined action is listed twice",
       {{L"a", L"predict", false}, {L"a", L"predict", false}},
       {L"a", L"a"}},
  };
  for (const ActionOrderCase& c : cases) {
    SCOPED_TRACE(c.title);
    ModelDescription engine;
    for (const auto& [name, kind, afterFit] : c.added)
      engine.addAction(name, actionOfKind(name, kind), afterFit);
    EXPECT_EQ(engine.getActionOrder(), c.order);
  }
}

TEST(ModelDescriptionTest, DatasetsKeepTheFirstOfANameSourcesAndActionsTheLast) {
  ModelDescription engine;
  auto first = Dataset::create();
  auto second = Dataset::create();
  engine.addDataset(L"d", first);
  engine.addDataset(L"d", second);
  // Compares pointers: the second dataset was ignored, not merged into the first.
  EXPECT_EQ(engine.getDataset(L"d"), first);

  auto sourceA = DataSource::create();
  auto sourceB = DataSource::create();
  engine.setDataSource(L"s", sourceA);
  engine.setDataSource(L"t", DataSource::create());
  // Setting s again swaps the object but keeps its place, so the names below read s, t and not t,
  // s.
  engine.setDataSource(L"s", sourceB);
  EXPECT_EQ(engine.getDataSource(L"s"), sourceB);
  std::vector<std::wstring> names;
  for (const auto& entry : engine.getDataSources()) names.push_back(entry.first);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"s", L"t"}));  // insertion order, replaced in place

  auto replaced = actionOfKind(L"a", L"predict");
  engine.addAction(L"a", actionOfKind(L"a", L"predict"), false);
  engine.addAction(L"a", replaced, false);
  EXPECT_EQ(engine.getAction(L"a"), replaced);
  // An unknown name gives null and does not throw, so callers have to test the result.
  EXPECT_EQ(engine.getAction(L"missing"), nullptr);
  EXPECT_EQ(engine.getParent(L"missing"), nullptr);
}

// A lookup tries the key as given and then its lower-case form; stored keys are never lowered. So
// Connection finds connection, but CONTENT misses an entry stored as Content.
TEST(ModelDescriptionTest, PropertiesAreFoundByKeyThenByLowerCaseKey) {
  Object object;
  object.stringProperties[L"connection"] = L"a.csv";
  object.stringProperties[L"Content"] = L"Pmml-Model";
  object.numberProperties[L"alpha"] = 0.5;
  EXPECT_EQ(object.stringProperty(L"Connection"), L"a.csv");
  EXPECT_EQ(object.stringProperty(L"CONTENT"), L"");  // stored as Content, looked up as content
  // The second argument lowers the value that is returned, not the key: Pmml-Model comes back as
  // pmml-model.
  EXPECT_EQ(object.stringProperty(L"Content", true), L"pmml-model");
  EXPECT_EQ(object.numberProperty(L"ALPHA"), 0.5);
  // Not-a-number marks a missing number, so it must be tested with isnan, as it equals nothing,
  // itself included.
  EXPECT_TRUE(std::isnan(object.numberProperty(L"beta")));
  // The addresses are compared because a miss returns a reference to one shared empty string,
  // which outlives the call.
  EXPECT_EQ(&object.stringProperty(L"x"), &emptyText());
}

TEST(ModelDescriptionTest, ModelTypesMatchTheLibraryWordsExactly) {
  EXPECT_TRUE(isSupervised(ModelType::CLASSIFICATION));
  EXPECT_TRUE(isSupervised(ModelType::REGRESSION));
  EXPECT_TRUE(isClustering(ModelType::CLUSTERING));
  EXPECT_TRUE(isTimeSeries(ModelType::TIME_SERIES));
  // Five type words count as transformations, not only the one of that name.
  for (const Vexaro::WString* t :
       {&ModelType::TRANSFORMATION, &ModelType::FEATURE_SELECTION, &ModelType::TEXT_MINING,
        &ModelType::BIG_DATA, &ModelType::AFFINITY}) {
    EXPECT_TRUE(isTransformation(*t));
    EXPECT_FALSE(isSupervised(*t));
  }
  // A word in the wrong case belongs to no family at all, so it cannot slip into a default one.
  const std::wstring shouted = L"Classification";
  EXPECT_FALSE(isClassification(shouted) || isRegression(shouted) || isSupervised(shouted) ||
               isClustering(shouted) || isTimeSeries(shouted) || isTransformation(shouted));
}

// A lookup by name returns the slot's object only if the name matches, and null for another name
// or an empty slot.
TEST(ModelDescriptionTest, SlotsAnswerByNameOnlyForTheirOwnObject) {
  ModelDescription engine;
  auto estimator = std::make_shared<SupervisedEstimator>();
  estimator->name = L"e";
  engine.setSupervisedEstimator(estimator);
  EXPECT_EQ(engine.getSupervisedEstimator(L"e"), estimator);
  EXPECT_EQ(engine.getSupervisedEstimator(L"f"), nullptr);
  EXPECT_EQ(engine.getClusteringEstimator(L"e"), nullptr);
  EXPECT_EQ(engine.getScoringModel(L""), nullptr);

  auto model = std::make_shared<Model>();
  model->stringProperties[Word::BINDING] = L"src";
  // The model is bound to src, which does not exist yet, so the connection is empty. It is looked
  // up on each call, so adding the source later is enough to find it.
  EXPECT_EQ(engine.getModelConnection(model), L"");
  auto source = DataSource::create();
  source->stringProperties[Word::CONNECTION] = L"model.pmml";
  engine.setDataSource(L"src", source);
  EXPECT_EQ(engine.getModelConnection(model), L"model.pmml");
  EXPECT_EQ(engine.getModelConnection(nullptr), L"");
}

TEST(ModelDescriptionTest, ClusteringEstimatorsFollowTheRunsAlgorithm) {
  ModelDescription engine;
  engine.algorithm = ModelAlgorithm::KMEANS;
  auto kmeans = engine.makeClusteringEstimator(L"c", L"{\"numClusters\": 3}");
  // This pointer does not own the estimator; kmeans keeps it alive for the checks that follow.
  auto* made = dynamic_cast<Vexaro::Clustering::KMeans::Estimator*>(kmeans.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getName(), L"c");
  EXPECT_EQ(made->getNumClusters(), 3);
  engine.algorithm = ModelAlgorithm::HIERARCHICAL;
  EXPECT_NE(dynamic_cast<Vexaro::Clustering::Hierarchical::Estimator*>(
                engine.makeClusteringEstimator(L"h", L"{}").get()),
            nullptr);
  // The algorithm word is matched by exact case, and an unknown one gives null instead of a
  // default estimator.
  engine.algorithm = L"KMeans";
  EXPECT_EQ(engine.makeClusteringEstimator(L"c", L"{}"), nullptr);
}

// Sets values that differ from the defaults first, so that each check after startRun can tell a
// reset from a field that was never filled. A new per-run field should be added to both halves.
TEST(ModelDescriptionTest, StartingARunEmptiesTheModelAndStatusButKeepsTheSettings) {
  ModelDescription engine;
  engine.settings.userId = L"u1";
  engine.settings.inputParams[L"p"] = L"1";
  engine.addAction(L"a", actionOfKind(L"a", L"fit"), false);
  engine.addDataset(L"d", Dataset::create());
  engine.setDataSource(L"s", DataSource::create());
  engine.setSupervisedEstimator(std::make_shared<SupervisedEstimator>());
  engine.setScoringModel(std::make_shared<Model>());
  engine.hasFit = engine.scoringModelLoaded = true;
  engine.modelType = L"regression";
  engine.parseError = {1, 134, 0, L"Line1", L"m"};
  engine.statusCode = StatusException;
  engine.statusMessage = L"failed";
  engine.metrics = {10, 2, L"regression", L"linearRegression"};
  engine.fittedResultFile = L"old.pmml";

  engine.startRun();
  EXPECT_TRUE(engine.getActionOrder().empty());
  EXPECT_TRUE(engine.getActions().empty());
  EXPECT_TRUE(engine.getDatasets().empty());
  EXPECT_TRUE(engine.getDataSources().empty());
  EXPECT_EQ(engine.getSupervisedEstimator(), nullptr);
  EXPECT_EQ(engine.getScoringModel(), nullptr);
  EXPECT_FALSE(engine.hasFit || engine.scoringModelLoaded);
  EXPECT_EQ(engine.modelType, L"");
  EXPECT_EQ(engine.parseError.message, L"");
  EXPECT_EQ(engine.statusCode, StatusSuccess);
  EXPECT_EQ(engine.statusMessage, L"Success");
  EXPECT_EQ(engine.metrics.TrainingRows, 0);
  EXPECT_EQ(engine.metrics.Algorithm, L"");
  EXPECT_EQ(engine.fittedResultFile, L"");
  // User and input parameters are set before a run and have to survive its start, or the run would
  // begin without them.
  EXPECT_EQ(engine.settings.userId, L"u1");
  EXPECT_EQ(engine.settings.inputParams.at(L"p"), L"1");
}

TEST(ModelDescriptionTest, NewObjectsStartEmpty) {
  const Action action;
  EXPECT_TRUE(action.parametersText.empty() && action.evaluationsText.empty());
  EXPECT_FALSE(action.supervisedModel || action.transformer || action.clusterModel ||
               action.forecaster);
  // Starts false, so an action counts as scoring only when something sets the flag.
  EXPECT_FALSE(action.useForScoring);
  const Model model;
  EXPECT_EQ(model.format, Model::PMML);
  EXPECT_TRUE(model.jsonText.empty() && model.pmmlText.empty() && model.simulationText.empty());
}

}  // namespace
