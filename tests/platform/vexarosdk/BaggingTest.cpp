/*
 * Trains bagged trees and bagged linear models on small frames and checks their predictions, class
 * shares and JSON form. Each test sets up an estimator from JSON text; the fitted model is then
 * used through the general Supervised::Modelable interface. The last test stays with the settings,
 * which must be refused while they are read.
 */
#include "platform/vexarosdk/Bagging.h"

#include "platform/vexarosdk/Scoring/Predictor.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

// Labels match the training rows by position, so low x goes with a and high x with b.
DataFrame baggedLabels() {
  return vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"});
}

TEST(BaggingTest, BaggedTreesVoteAndSurviveTheirJsonDocument) {
  Classification::Bagging::Estimator estimator;
  estimator.fromKelvoString(L"{\"numWeakLearners\": 7}");
  const std::shared_ptr<Supervised::Modelable> model =
      estimator.fit(vexaro_test::lineX(), DataFrame(), baggedLabels(), DataFrame());
  const DataFrame probe = vexaro_test::numbers({{L"x", {1.5, 7.5}}});
  const DataFrame predicted = model->predict(probe);
  EXPECT_EQ(predicted(0, 0).toString(), L"a");
  EXPECT_EQ(predicted(1, 0).toString(), L"b");
  const DataFrame shares = model->posteriorProbabilities(probe);
  EXPECT_DOUBLE_EQ(shares(0, 0).toDouble() + shares(0, 1).toDouble(), 1.0);

  // Rebuilt from the JSON text alone, the classifier has to give 7.5 the same label as the model
  // did.
  Scoring::Classifier classifier;
  classifier.fromJSONString(model->toJSON());
  EXPECT_EQ(classifier.predict(probe)(1, 0).toString(), L"b");
}

TEST(BaggingTest, BaggedLinearModelsAverageNearTheLine) {
  Regression::Bagging::Estimator estimator;
  estimator.fromKelvoString(L"{\"numWeakLearners\": 20}");
  // A second settings text adds to the first: it does not mention numWeakLearners, which must
  // still be 20 afterwards.
  estimator.fromKelvoString(
      L"{\"weakLearner\": {\"wlAlgorithm\": \"linearRegression\", \"type\": \"regression\", "
      L"\"parameters\": {}}}");
  EXPECT_EQ(estimator.getNumWeakLearners(), 20);
  const std::shared_ptr<Supervised::Modelable> model =
      estimator.fit(vexaro_test::lineX(), DataFrame(), vexaro_test::lineY(), DataFrame());
  // The line fitted on all rows gives 19.007 at x 9.
  EXPECT_NEAR(model->predict(vexaro_test::numbers({{L"x", {9}}}))(0, 0).toDouble(), 19.007, 0.2);
  EXPECT_EQ(dynamic_cast<const BaggedModel&>(*model).getNumWeakLearners(), 20);
}

TEST(BaggingTest, RefusesWeakLearnersItCannotFit) {
  Regression::Bagging::Estimator estimator;
  EXPECT_THROW(estimator.fromKelvoString(L"{\"weakLearner\": {\"wlAlgorithm\": \"naiveBayes\"}}"),
               Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"numWeakLearners\": 0}"), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"weakLearner\": {\"wlAlgorithm\": \"decisionTree\", "
                                         L"\"parameters\": {\"maxNumLevels\": \"x\"}}}"),
               Exception);
}

}  // namespace
