/*
 * Tests the factory that turns a model description's type and algorithm into estimators and their
 * configuration texts. The builders answer in two ways: a null pointer when the algorithm does not
 * fit a type they handle, an exception when the type belongs to another family. The configuration
 * functions are checked as exact text, and bad input by the exception it raises. At the end
 * createEstimators runs on whole engines, where the description has to be set first because the
 * new estimator is stored in it.
 */
#include "kelvomod/engine/actions/EstimatorFactory.h"

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/IEngine.h"
#include "platform/vexarosdk/KelvoWords.h"

// gtest before cpprest, whose U macro would rename gtest's template parameters.
#include <gtest/gtest.h>

#include <cpprest/json.h>

#include <stdexcept>

namespace Vexaro::Kelvo {
namespace {

ModelDescription engineOf(const std::wstring& modelType, const std::wstring& algorithm) {
  ModelDescription engine;
  engine.modelType = modelType;
  engine.algorithm = algorithm;
  return engine;
}

TEST(EstimatorFactory, AlgorithmsOutsideTheirFamilyCreateNothing) {
  // The first two members are references, so entries should name objects that outlive the table,
  // as the constants do.
  struct Case {
    const WString& type;
    const WString& algorithm;
    bool created;
  };
  // The same algorithm can pass under one type and fail under another: linear regression is made
  // for regression but not for classification. KMEANS belongs to neither supervised type and gives
  // null.
  const Case cases[] = {
      {ModelType::REGRESSION, ModelAlgorithm::LINEAR_REGRESSION, true},
      {ModelType::CLASSIFICATION, ModelAlgorithm::LINEAR_REGRESSION, false},
      {ModelType::REGRESSION, ModelAlgorithm::NAIVE_BAYES, false},
      {ModelType::CLASSIFICATION, ModelAlgorithm::NEAREST_NEIGHBORS, true},
      {ModelType::REGRESSION, ModelAlgorithm::BAGGING, true},
      {ModelType::CLASSIFICATION, ModelAlgorithm::FIND_BEST_MODEL, true},
      {ModelType::CLASSIFICATION, ModelAlgorithm::KMEANS, false},
  };
  for (const Case& c : cases) {
    const auto estimator =
        makeSupervisedEstimator(engineOf(c.type, c.algorithm), L"e1", L"", L"", L"");
    EXPECT_EQ(estimator != nullptr, c.created) << static_cast<const std::wstring&>(c.type) << L" "
                                               << static_cast<const std::wstring&>(c.algorithm);
    if (estimator) {
      EXPECT_EQ(estimator->getName(), L"e1");
    }
  }
  // Lag analysis counts as a time series algorithm by its type, yet no estimator exists for it;
  // callers must expect null even for a matching family.
  EXPECT_EQ(makeTimeSeriesEstimator(engineOf(ModelType::TIME_SERIES, ModelAlgorithm::LAG_ANALYSIS),
                                    L"t", L""),
            nullptr);
  EXPECT_NE(makeTimeSeriesEstimator(engineOf(ModelType::TIME_SERIES, ModelAlgorithm::EXPONENTIAL),
                                    L"t", L""),
            nullptr);
  EXPECT_EQ(makeTransformationEstimator(
                engineOf(ModelType::TRANSFORMATION, ModelAlgorithm::SQL_TRANSFORMER), L"s", L""),
            nullptr);
  // The affinity type is let in by this builder, so a wrong algorithm gives null and not an
  // exception, unlike the clustering type in the next test.
  EXPECT_EQ(makeTransformationEstimator(
                engineOf(ModelType::AFFINITY, ModelAlgorithm::ONE_HOT_ENCODING), L"s", L""),
            nullptr);
  const auto sampler = makeTransformationEstimator(
      engineOf(ModelType::TRANSFORMATION, ModelAlgorithm::SAMPLING), L"s1", L"{\"x\": 1}");
  ASSERT_NE(sampler, nullptr);
  EXPECT_EQ(sampler->getName(), L"s1");
}

TEST(EstimatorFactory, BuildersRefuseModelTypesOfAnotherFamily) {
  // Here the type decides, before the algorithm: KMEANS under classification gave null above, but
  // under clustering it throws.
  EXPECT_THROW(makeSupervisedEstimator(engineOf(ModelType::CLUSTERING, ModelAlgorithm::KMEANS),
                                       L"e", L"", L"", L""),
               InvalidEstimator);
  EXPECT_THROW(
      makeTimeSeriesEstimator(engineOf(ModelType::REGRESSION, ModelAlgorithm::ARIMA), L"e", L""),
      InvalidEstimator);
  // Sampling is an algorithm this builder does make, so the exception is due to the type alone. It
  // is also a different class from the one the other two builders throw.
  EXPECT_THROW(makeTransformationEstimator(
                   engineOf(ModelType::CLUSTERING, ModelAlgorithm::SAMPLING), L"e", L""),
               UnsupportedEstimator);
}

TEST(EstimatorFactory, WeakLearnerConfigurationKeepsItsMemberOrder) {
  ModelDescription engine = engineOf(ModelType::CLASSIFICATION, ModelAlgorithm::BOOSTING);
  engine.weakLearnerAlgorithm = ModelAlgorithm::DECISION_TREE;
  auto learner = std::make_shared<SupervisedEstimator>();
  learner->name = L"W";
  engine.setWeakLearner(learner);
  // The result is compared as text, so the order wlAlgorithm, type, name, parameters is part of
  // the contract. The type is the engine's own, and an empty settings text still yields an empty
  // parameters object.
  EXPECT_EQ(makeWeakLearner(engine, L""),
            L"{\"weakLearner\":{\"wlAlgorithm\":\"decisionTree\",\"type\":"
            L"\"classification\","
            L"\"name\":\"W\",\"parameters\":{}}}");
  // The text is a keyword, a colon and JSON; only the object after the colon is taken over,
  // written without its spaces.
  EXPECT_EQ(makeWeakLearner(engine, L"parameters : {\"maxDepth\": 2}"),
            L"{\"weakLearner\":{\"wlAlgorithm\":\"decisionTree\",\"type\":"
            L"\"classification\","
            L"\"name\":\"W\",\"parameters\":{\"maxDepth\":2}}}");
  engine.weakLearnerAlgorithm.clear();
  // The engine holds the same learner object, so clearing the name here reaches the next call. An
  // empty algorithm or name drops out of the configuration, while type and parameters stay.
  learner->name.clear();
  EXPECT_EQ(makeWeakLearner(engine, L""),
            L"{\"weakLearner\":{\"type\":\"classification\",\"parameters\":{}}}");
  // A list holds no object to take as parameters, which is out_of_range; braces around broken JSON
  // are found but fail in the parser, hence the other exception type below.
  EXPECT_THROW(makeWeakLearner(engine, L"parameters : [1]"), std::out_of_range);
  EXPECT_THROW(makeWeakLearner(engine, L"parameters : {\"a\": }"), web::json::json_exception);
  // The boosting estimator takes both configurations.
  EXPECT_NE(makeSupervisedEstimator(engine, L"b", L"", L"", L""), nullptr);
}

TEST(EstimatorFactory, BestModelSearchIsConfiguredOnceWithWhatIsGiven) {
  struct Case {
    const wchar_t* text;
    const wchar_t* learners;
    const wchar_t* configuration;
  };
  // An empty text leaves its member out, so two empty texts give "{}". When both are given,
  // parameters come before learners.
  const Case cases[] = {
      {L"", L"", L"{}"},
      {L"parameters : {\"folds\": 3}", L"", L"{\"parameters\":{\"folds\":3}}"},
      {L"", L"learners : [\"decisionTree\"]", L"{\"learners\":[\"decisionTree\"]}"},
      {L"parameters : {\"a\": 1}", L"learners : {\"b\": 2}",
       L"{\"parameters\":{\"a\":1},\"learners\":{\"b\":2}}"},
      // A list of learners holding an object stays a list.
      {L"", L"learners : [{\"algorithm\": \"naiveBayes\"}, \"decisionTree\"]",
       L"{\"learners\":[{\"algorithm\":\"naiveBayes\"},\"decisionTree\"]}"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(makeBestModelConfiguration(c.text, c.learners), c.configuration) << c.configuration;
  try {
    // A bare number is neither an object nor a list, so there is nothing to cut out, and the
    // message quotes the whole text.
    makeBestModelConfiguration(L"parameters : 3", L"");
    FAIL() << "no failure";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "invalid string position: no JSON in 'parameters : 3'");
  }
}

TEST(EstimatorFactory, CreateEstimatorsFillsTheSlotOfTheModelsFamily) {
  IEngine engine;
  engine.modelType = ModelType::REGRESSION;
  engine.algorithm = ModelAlgorithm::LINEAR_REGRESSION;
  auto description = std::make_shared<SupervisedEstimator>();
  description->name = L"line";
  engine.setSupervisedEstimator(description);
  // The engine shares the description with the test, so the estimator made here is visible through
  // the local pointer.
  engine.createEstimators();
  ASSERT_NE(description->estimator, nullptr);
  EXPECT_EQ(description->estimator->getName(), L"line");

  IEngine clustering;
  clustering.modelType = ModelType::CLUSTERING;
  clustering.algorithm = ModelAlgorithm::KMEANS;
  clustering.setClusteringEstimator(std::make_shared<ClusteringEstimator>());
  clustering.createEstimators();
  EXPECT_NE(clustering.getClusteringEstimator()->estimator, nullptr);

  // Without a type or algorithm there is nothing to build. The same engine then passes once it is
  // set to scoring with a model loaded, as a loaded model needs no estimator.
  IEngine none;
  EXPECT_THROW(none.createEstimators(), NoEstimatorModel);
  none.modelType = ModelType::SCORING;
  none.scoringModelLoaded = true;
  EXPECT_NO_THROW(none.createEstimators());
}

}  // namespace
}  // namespace Vexaro::Kelvo
