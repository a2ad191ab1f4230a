#include "platform/vexarosdk/Boosting.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

TEST(BoostingTest, BoostedTreesLearnStepsAndLabels) {
  Classification::Boosting::Estimator classifier;
  classifier.fromKelvoString(L"{\"numWeakLearners\": 20}");
  const DataFrame labels = vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"});
  const std::shared_ptr<Supervised::Modelable> model =
      classifier.fit(vexaro_test::lineX(), DataFrame(), labels, DataFrame());
  const DataFrame predicted = model->predict(vexaro_test::numbers({{L"x", {1.5, 7.5}}}));
  EXPECT_EQ(predicted(0, 0).toString(), L"a");
  EXPECT_EQ(predicted(1, 0).toString(), L"b");
  const DataFrame probabilities = model->posteriorProbabilities(vexaro_test::numbers({{L"x", {1.5}}}));
  EXPECT_NEAR(probabilities(0, 0).toDouble() + probabilities(0, 1).toDouble(), 1.0, 1e-6);
  EXPECT_GT(probabilities(0, 0).toDouble(), 0.5);

  Regression::Boosting::Estimator regressor;
  regressor.fromKelvoString(L"{\"numWeakLearners\": 200, \"learningRate\": 0.5}");
  const Regression::Boosting::Model line =
      regressor.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0}));
  EXPECT_NEAR(line.predict(vexaro_test::numbers({{L"x", {8}}}))(0, 0).toDouble(), 17.2, 0.05);
  EXPECT_THROW(regressor.fromKelvoString(L"{\"learningRate\": 0}"), Exception);
}

}  // namespace
