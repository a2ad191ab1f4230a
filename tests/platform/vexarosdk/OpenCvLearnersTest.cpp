/*
 * Trains the decision tree, random forest and neural network learners on the shared eight-row line
 * data and checks what they predict. The classifiers run through one loop over their common
 * Estimatable interface, while the regression tree is used directly. Settings are read into an
 * estimator before fit, which returns the model that predicts.
 */
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/NeuralNetwork.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/RandomTrees.h"

#include "VexaroTestFrames.h"

namespace {

using namespace Vexaro;

// Four rows of each class in two unbroken runs. The queries 1.5 and 7.5 below fall in the first
// and the second.
DataFrame learnerLabels() {
  return vexaro_test::texts(L"label", {L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"});
}

TEST(OpenCvLearnersTest, ClassifiersSeparateTwoRuns) {
  Classification::DecisionTree::Estimator tree;
  Classification::RandomTrees::Estimator forest;
  Classification::NeuralNetwork::Estimator network;
  network.fromKelvoString(L"{\"hiddenLayerActivation\": \"tanh\", \"numEpochs\": 500}");
  const Supervised::Estimatable* estimators[] = {&tree, &forest, &network};
  for (const Supervised::Estimatable* estimator : estimators) {
    const std::shared_ptr<Supervised::Modelable> model =
        estimator->fit(vexaro_test::lineX(), DataFrame(), learnerLabels(), DataFrame());
    ASSERT_TRUE(model->isClassifier());
    const DataFrame predicted = model->predict(vexaro_test::numbers({{L"x", {1.5, 7.5}}}));
    EXPECT_EQ(predicted(0, 0).toString(), L"a");
    EXPECT_EQ(predicted(1, 0).toString(), L"b");
    const std::shared_ptr<Supervised::Modelable> again =
        estimator->fit(vexaro_test::lineX(), DataFrame(), learnerLabels(), DataFrame());
    // Comparing the whole JSON text catches a difference in structure or weights that equal
    // predictions would hide.
    EXPECT_EQ(model->toJSON(), again->toJSON()) << "a fixed seed gives the same model";
  }
}

TEST(OpenCvLearnersTest, RegressionTreeReproducesItsTrainingRows) {
  Regression::DecisionTree::Estimator tree;
  // With one record allowed per leaf, a training row can keep its own y; larger leaves would
  // average neighbours.
  tree.fromKelvoString(L"{\"minNumRecordsInLeaves\": 1}");
  const Regression::DecisionTree::Model model =
      tree.fit(vexaro_test::lineX(), vexaro_test::lineY()(Util::all, std::size_t{0}));
  EXPECT_FALSE(model.isClassifier());
  const DataFrame predicted = model.predict(vexaro_test::lineX());
  for (std::size_t row = 0; row < 8; ++row) {
    EXPECT_NEAR(predicted(row, 0).toDouble(), vexaro_test::lineY()(row, 0).toDouble(), 1e-5);
  }
}

TEST(OpenCvLearnersTest, RefusesBadSettings) {
  Regression::NeuralNetwork::Estimator network;
  EXPECT_THROW(network.fromKelvoString(L"{\"hiddenLayerActivation\": \"sigmoid\"}"), Exception);
  EXPECT_THROW(network.fromKelvoString(L"{\"numEpochs\": 0}"), Exception);
  Classification::DecisionTree::Estimator tree;
  // Eight labels match the eight rows of lineX, so the refusal is about the single class, not the
  // length.
  EXPECT_THROW(
      tree.fit(vexaro_test::lineX(),
               vexaro_test::texts(L"l", std::vector<WString>(8, L"a"))(Util::all, std::size_t{0})),
      Exception);
}

}  // namespace
