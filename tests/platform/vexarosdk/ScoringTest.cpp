/*
 * Exports fitted classifiers as JSON, reads them into the scoring classes and checks that the
 * predictions stay the same. The scorer gets nothing but the document, so the export has to carry
 * all that prediction needs. A second test feeds documents that cannot be scored and expects an
 * exception.
 */
#include "platform/vexarosdk/Scoring/Predictor.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/RandomTrees.h"

namespace {

using namespace Vexaro;

// The classes are mixed along the rows instead of forming two runs, so the predictions depend on
// more than a single cut.
DataFrame scoringLabels() {
  return vexaro_test::texts(L"label", {L"a", L"b", L"a", L"a", L"b", L"a", L"b", L"b"});
}

TEST(ScoringTest, EveryExportedClassifierScoresAsItWasFitted) {
  Classification::KNearestNeighbors::Estimator neighbours;
  // With two classes, an odd number of neighbours cannot end in a tied vote.
  neighbours.setNumNeighbors(3);
  Classification::LogisticModel::Estimator logistic;
  Classification::DecisionTree::Estimator tree;
  Classification::RandomTrees::Estimator forest;
  Classification::NeuralNetwork::Estimator network;
  Classification::Boosting::Estimator boosting;
  boosting.fromKelvoString(L"{\"numWeakLearners\": 5}");
  const Supervised::Estimatable* estimators[] = {&neighbours, &logistic, &tree,
                                                 &forest,     &network,  &boosting};
  const DataFrame queries = vexaro_test::numbers({{L"x", {0.5, 2.5, 4.5, 6.5, 9}}});
  for (const Supervised::Estimatable* estimator : estimators) {
    const std::shared_ptr<Supervised::Modelable> model =
        estimator->fit(vexaro_test::lineX(), DataFrame(), scoringLabels(), DataFrame());
    // The names are set before toJSON so that the document is written from a named model.
    model->setName(L"fit1");
    model->setModelName(L"m");
    const WString document = model->toJSON();
    SCOPED_TRACE(toUtf8(document.substr(0, 80)));
    // These checks tell the kind of model from the text alone, before a scorer is built.
    EXPECT_TRUE(JSONModel::Importable::isClassifier(document));
    EXPECT_FALSE(JSONModel::Importable::isRegressor(document));
    Scoring::Classifier classifier;
    classifier.fromJSONString(document);
    // The fitted model itself gives the expected labels, so the test asks for agreement with it,
    // not for correct classes.
    const DataFrame expected = model->predict(queries);
    const DataFrame scored = classifier.predict(queries);
    for (std::size_t row = 0; row < 5; ++row)
      EXPECT_EQ(scored(row, 0).toString(), expected(row, 0).toString());
    // A classification document has to go to Scoring::Classifier; the Predictor refuses it.
    EXPECT_THROW(Scoring::Predictor().fromJSONString(document), Exception);
  }
}

TEST(ScoringTest, BadDocumentsThrow) {
  // The array is valid JSON but no object. In the nearestNeighbors document, label 3 points past
  // the single class. The boosting document has a plausible frame, but its engine text is no
  // model.
  const wchar_t* documents[] = {
      L"",
      L"[]",
      L"{\"type\": \"classification\", \"algorithm\": \"naiveBayes\", \"name\": \"\", "
      L"\"modelName\": \"\", "
      L"\"colNames\": [], \"classes\": []}",
      L"{\"type\": \"classification\", \"algorithm\": \"nearestNeighbors\", \"name\": \"\", "
      L"\"modelName\": \"\", "
      L"\"colNames\": [\"x\"], \"classes\": [\"a\"], \"training\": [1, 2], \"labels\": [0, 3], "
      L"\"numNeighbors\": 1}",
      L"{\"type\": \"regression\", \"algorithm\": \"boosting\", \"name\": \"\", \"modelName\": "
      L"\"\", "
      L"\"colNames\": [\"x\"], \"classes\": [], \"engine\": \"not a model\"}",
  };
  for (const wchar_t* document : documents) {
    SCOPED_TRACE(toUtf8(document));
    // Reading and predicting share one block, so a document may be refused at either step.
    EXPECT_THROW(
        {
          Scoring::Predictor predictor;
          predictor.fromJSONString(document);
          predictor.predict(vexaro_test::lineX());
        },
        Exception);
  }
}

}  // namespace
