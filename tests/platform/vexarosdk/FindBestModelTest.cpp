/*
 * Runs searches that fit several candidate learners and keep the best one, for numeric and for
 * class targets. Settings are read from JSON text first, and the fit then returns a model that
 * predicts like a single learner. An unknown learner or a metric of the wrong kind already fails
 * while the settings are read; the precision case fails only in the fit.
 */
#include "platform/vexarosdk/FindBestModel.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

TEST(FindBestModelTest, PicksTheLearnerThatScoresBestOnTheValidationRows) {
  Regression::FindBestModel::Estimator estimator;
  // The list mixes both accepted forms: a bare name, and an object that adds parameters for the
  // learner.
  estimator.fromKelvoString(
      L"{\"learners\": [\"nearestNeighbors\", {\"algorithm\": \"linearRegression\", "
      L"\"parameters\": {\"fitIntercept\": true}}]}");
  ASSERT_EQ(estimator.getLearners().size(), 2u);
  // The base interface takes training features, validation features, training target and
  // validation target, in that order. Here the validation rows are x = 9 and 10 with targets 19
  // and 21.
  const std::shared_ptr<Supervised::Modelable> model =
      static_cast<const Supervised::Estimatable&>(estimator).fit(
          vexaro_test::lineX(), vexaro_test::numbers({{L"x", {9, 10}}}), vexaro_test::lineY(),
          vexaro_test::numbers({{L"y", {19.0, 21.0}}}));
  // Nearest neighbours cannot reach past the training rows; the line can.
  EXPECT_EQ(model->coefficients().getNumRows(), 2u);
  EXPECT_NEAR(model->predict(vexaro_test::numbers({{L"x", {10}}}))(0, 0).toDouble(),
              21.00595238095238, 1e-12);
}

TEST(FindBestModelTest, SearchesTheDefaultLearnersAndRefusesUnknownOnes) {
  Classification::FindBestModel::Estimator estimator;
  // With no learners named, the search falls back on its own list of three.
  estimator.fromKelvoString(L"{}");
  EXPECT_EQ(estimator.getLearners().size(), 3u);
  // Both validation frames are empty, so the search must choose from the training rows alone.
  const std::shared_ptr<Supervised::Modelable> model =
      static_cast<const Supervised::Estimatable&>(estimator).fit(
          vexaro_test::lineX(), DataFrame(),
          vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"}),
          DataFrame());
  EXPECT_EQ(model->predict(vexaro_test::numbers({{L"x", {1}}}))(0, 0).toString(), L"a");
  // The message is compared too, so the exception is caught by hand; FAIL ends the test if nothing
  // is thrown.
  try {
    estimator.fromKelvoString(L"{\"learners\": [\"arima\"]}");
    FAIL();
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Unsupported algorithm: arima.");
  }
  Regression::FindBestModel::Estimator regression;
  // The name is a known learner, but one for classes, so a regression search refuses it.
  EXPECT_THROW(regression.fromKelvoString(L"{\"learners\": [\"logisticRegression\"]}"), Exception);
}

// The scoring metric is a setting of the search that its document keeps; a
// document written before it existed scores by r2.
TEST(FindBestModelTest, TheScoringMetricReadsBackFromTheSearchsDocument) {
  const struct {
    const wchar_t* settings;
    RegressionMetricType metric;
  } cases[] = {
      {L"{\"bestLearnerMetric\": \"mad\", \"learners\": [\"linearRegression\"]}",
       RegressionMetricType::MAD},
      {L"{\"bestLearnerMetric\": \"mse\", \"learners\": [\"linearRegression\"]}",
       RegressionMetricType::MSE},
      {L"{\"learners\":[{\"algorithm\":\"linearRegression\",\"parameters\":{}}]}",
       RegressionMetricType::R2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.settings));
    Regression::FindBestModel::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    // A fresh estimator reads the written document, so a metric missing from it could not be
    // hidden by state left in the first one. The metric is then taken from the fitted model, which
    // shows that it also reaches the fit.
    Regression::FindBestModel::Estimator reread;
    reread.fromKelvoString(estimator.toKelvo());
    EXPECT_EQ(reread.fit(vexaro_test::lineX(), vexaro_test::lineY()).getScoringMetric(), c.metric);
  }
  Regression::FindBestModel::Estimator regression;
  EXPECT_THROW(regression.fromKelvoString(L"{\"bestLearnerMetric\": \"accuracy\"}"), Exception);
  Classification::FindBestModel::Estimator classification;
  classification.fromKelvoString(L"{\"bestLearnerMetric\": \"precision\"}");
  EXPECT_THROW(classification.fit(
                   vexaro_test::lineX(),
                   vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"})),
               Exception);
}

}  // namespace
