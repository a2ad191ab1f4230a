/*
 * Checks that fitted trees keep their behaviour when written as PMML and loaded again. The first
 * test fits a classification and a regression tree, turns each into PMML text, loads that text
 * into a scorer and compares the scorer's answers with the model's own. The second hands
 * written-out documents to the predictor: three it must refuse with an Exception, and a lone leaf
 * it must accept.
 */
#include "platform/vexarosdk/SplitTreeModel.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/RandomTrees.h"
#include "platform/vexarosdk/Scoring/Predictor.h"

namespace {

using namespace Vexaro;

DataFrame treeQueries() {
  return vexaro_test::numbers({{L"x", {0.5, 2.5, 3.5, 4.5, 5.5, 6.5, 9}}});
}

TEST(SplitTreeModelTest, DecisionTreesScoreFromTheirPmmlAsTheyWereFitted) {
  const DataFrame labels =
      vexaro_test::texts(L"label", {L"a", L"b", L"a", L"a", L"b", L"a", L"b", L"b"});
  Classification::DecisionTree::Estimator classifierTree;
  classifierTree.fromKelvoString(L"{\"minNumRecordsInLeaves\": 1}");
  Regression::DecisionTree::Estimator regressionTree;
  regressionTree.fromKelvoString(L"{\"minNumRecordsInLeaves\": 1}");
  // The pairs hold plain pointers, so both estimators have to outlive the loop. The shared base
  // type lets one loop body fit and check both kinds of tree.
  const std::pair<const Supervised::Estimatable*, DataFrame> cases[] = {
      {&classifierTree, labels}, {&regressionTree, vexaro_test::lineY()}};
  for (const auto& [estimator, target] : cases) {
    const std::shared_ptr<Supervised::Modelable> model =
        estimator->fit(vexaro_test::lineX(), DataFrame(), target, DataFrame());
    model->setModelName(L"tree");
    const WString pmml = model->toPMML();
    SCOPED_TRACE(toUtf8(pmml));
    EXPECT_EQ(PMML::Importable::isClassifier(pmml), model->isClassifier());
    EXPECT_EQ(PMML::Importable::isRegressor(pmml), !model->isClassifier());
    // The scorer's type must follow the model: a classifier's document goes to Classifier, a
    // regressor's to Predictor.
    std::shared_ptr<Scoring::SupervisedScorer> scorer;
    if (model->isClassifier())
      scorer = std::make_shared<Scoring::Classifier>();
    else
      scorer = std::make_shared<Scoring::Predictor>();
    scorer->fromPMMLString(pmml);
    const DataFrame expected = model->predict(treeQueries());
    const DataFrame scored = scorer->predict(treeQueries());
    for (std::size_t row = 0; row < expected.getNumRows(); ++row) {
      // Comparing as text lets the same line check class labels and numbers.
      EXPECT_EQ(scored(row, 0).toString(), expected(row, 0).toString()) << row;
    }
  }
  const std::shared_ptr<Supervised::Modelable> forest = Regression::RandomTrees::Estimator().fit(
      vexaro_test::lineX(), DataFrame(), vexaro_test::lineY(), DataFrame());
  // A forest is no single tree: its PMML is an ensemble of them.
  EXPECT_EQ(pmmlModelKind(forest->toPMML()), L"MiningModel");
}

TEST(SplitTreeModelTest, RefusesTreesThatAreNotBinaryThresholdSplits) {
  const WString head =
      L"<PMML version=\"4.4\"><DataDictionary/><TreeModel "
      L"functionName=\"regression\"><MiningSchema>"
      L"<MiningField name=\"x\"/><MiningField name=\"y\" usageType=\"target\"/></MiningSchema>";
  // One reason for refusal per document: the operators lessThan and greaterOrEqual in place of
  // lessOrEqual and greaterThan, a split on field z that the mining schema does not list, and a
  // regression score, "high", that is not a number.
  const WString trees[] = {
      head +
          L"<Node score=\"1\"><True/><Node score=\"2\"><SimplePredicate field=\"x\" "
          L"operator=\"lessThan\" "
          L"value=\"1\"/></Node><Node score=\"3\"><SimplePredicate field=\"x\" "
          L"operator=\"greaterOrEqual\" "
          L"value=\"1\"/></Node></Node></TreeModel></PMML>",
      head +
          L"<Node score=\"1\"><True/><Node score=\"2\"><SimplePredicate field=\"z\" "
          L"operator=\"lessOrEqual\" "
          L"value=\"1\"/></Node><Node score=\"3\"><SimplePredicate field=\"z\" "
          L"operator=\"greaterThan\" "
          L"value=\"1\"/></Node></Node></TreeModel></PMML>",
      head + L"<Node score=\"high\"><True/></Node></TreeModel></PMML>",
  };
  for (const WString& tree : trees) {
    SCOPED_TRACE(toUtf8(tree));
    EXPECT_THROW(Scoring::Predictor().fromPMMLString(tree), Exception);
  }
  // A root without children is still a valid tree: its score 2.5 is the answer for x = 7 and would
  // be for another x too.
  Scoring::Predictor leaf;
  leaf.fromPMMLString(head + L"<Node score=\"2.5\"><True/></Node></TreeModel></PMML>");
  EXPECT_DOUBLE_EQ(leaf.predict(vexaro_test::numbers({{L"x", {7}}}))(0, 0).toDouble(), 2.5);
}

}  // namespace
