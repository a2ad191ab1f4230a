/*
 * Drives the exported C functions for decision tree estimators and models and compares their
 * answers with numbers worked out for small fixed tables. A test usually configures an estimator
 * handle, fits a model from it, then reads predictions, rules and logs as data frames that it
 * owns. Failing calls don't throw here: they report through callbacks, which the fixture collects
 * and the tests read with reports(). That list grows until forgetReports() clears it, so exact
 * counts depend on clearing between groups of calls.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/DecisionTreesExports.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace decision_tree_exports {

using namespace Vexaro;
namespace RT = Regression::DecisionTree;
namespace CT = Classification::DecisionTree;

// The fixture of tests/bindings/csharp/reference/decision-tree-reference.py.
const DataFrame& treeX() {
  // Built once and kept until the program ends, because the exports take the frame's address and
  // several tests share it. The x2 values are the numbers 0 to 9 in mixed order, so no two records
  // tie.
  static const DataFrame frame =
      numbers({{L"x1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {L"x2", {5, 3, 8, 1, 9, 2, 7, 4, 6, 0}}});
  return frame;
}
const DataFrame& treeY() {
  // The values sum to 35.6, so a root alone predicts 3.56. The six records with x2 from 0 to 5 sum
  // to 15.2 and the other four to 20.4, which gives the leaf means 2.5333333333333337 and 5.1 used
  // below.
  static const DataFrame frame =
      numbers({{L"y", {2.0, 2.5, 1.8, 3.1, 6.0, 2.2, 6.5, 3.0, 6.1, 2.4}}});
  return frame;
}
const DataFrameColumn& treeTarget() { return treeY()(Util::all, std::size_t{0}); }

// Frees the handle through the exported delete function, so that side of the binding is exercised
// too. unique_ptr skips its deleter for a null pointer, so a fit that returned null releases
// nothing.
struct RegressionEstimatorDelete {
  void operator()(RT::Estimator* e) const {
    CSharp_delete_Vexaro_Regression_DecisionTree_Estimator(e);
  }
};
struct RegressionModelDelete {
  void operator()(RT::Model* m) const { CSharp_delete_Vexaro_Regression_DecisionTree_Model(m); }
};
struct ClassificationEstimatorDelete {
  void operator()(CT::Estimator* e) const {
    CSharp_delete_Vexaro_Classification_DecisionTree_Estimator(e);
  }
};
struct ClassificationModelDelete {
  void operator()(CT::Model* m) const { CSharp_delete_Vexaro_Classification_DecisionTree_Model(m); }
};
using RegressionEstimatorPtr = std::unique_ptr<RT::Estimator, RegressionEstimatorDelete>;
using RegressionModelPtr = std::unique_ptr<RT::Model, RegressionModelDelete>;
using ClassificationEstimatorPtr = std::unique_ptr<CT::Estimator, ClassificationEstimatorDelete>;
using ClassificationModelPtr = std::unique_ptr<CT::Model, ClassificationModelDelete>;

// A regression tree grown to single records.
RegressionModelPtr fullTree(int levels = 10) {
  // The estimator is freed when this function returns, while the model stays in use, so a fitted
  // model must not depend on the estimator that made it.
  const RegressionEstimatorPtr estimator(
      CSharp_new_Vexaro_Regression_DecisionTree_Estimator__SWIG_0());
  // The level limit decides the shape: 1 gives a stump with two leaves, while 10 leaves room to
  // part all ten records.
  CSharp_Vexaro_Regression_DecisionTree_Estimator_setMaxNumLevels(estimator.get(), levels);
  CSharp_Vexaro_Regression_DecisionTree_Estimator_setMinNumRecordsInLeaves(estimator.get(), 1);
  return RegressionModelPtr(CSharp_Vexaro_Regression_DecisionTree_Estimator_fit__SWIG_1(
      estimator.get(), &treeX(), &treeTarget()));
}

// Owns the frame that the export returns and hands the column back by value, so the numbers
// outlive the frame.
Vector predictions(const RT::Model* model, const DataFrame& X) {
  const std::unique_ptr<DataFrame> result(
      CSharp_Vexaro_Regression_DecisionTree_Model_predict(model, &X));
  return frameColumn(*result, L"predictions");
}

class DecisionTreeExports : public RecordingCallbacks {};

TEST_F(DecisionTreeExports, StumpSplitsWhereBruteForceFindsTheLeastSquaredError) {
  const RegressionModelPtr stump = fullTree(1);
  ASSERT_NE(stump, nullptr);
  // x2 <= 5.5 gives 2.5333333333333337, x2 > 5.5 gives 5.1.
  const DataFrame probes = numbers({{L"x1", {1, 1, 10, 10}}, {L"x2", {5.5, 5.6, 0, 9}}});
  // Row 1 sits exactly on the threshold and must go left, because the rule is x2 <= 5.5. Rows 3
  // and 4 raise x1 to 10 and get the same two answers, so x1 plays no part.
  expectNumbersNear(predictions(stump.get(), probes),
                    {2.5333333333333337, 5.1, 2.5333333333333337, 5.1}, 1e-12);

  const std::unique_ptr<DataFrame> rules(
      CSharp_Vexaro_Regression_DecisionTree_Model_treeRules(stump.get(), 0));
  ASSERT_NE(rules, nullptr);
  ASSERT_EQ(rules->getNumRows(), 2u);
  EXPECT_EQ((*rules)(Util::all, L"rule").toStringVector(),
            (StringVector{L"x2 <= 5.5", L"x2 > 5.5"}));
  expectNumbersNear(frameColumn(*rules, L"records"), {6, 4}, 0);

  const std::unique_ptr<DataFrame> importance(
      CSharp_Vexaro_Regression_DecisionTree_Model_getFeaturesImportance(stump.get()));
  // Rows follow the order of the feature columns. The one split uses x2, which takes the whole
  // share of 1 and leaves x1 with 0.
  expectNumbersNear(frameColumn(*importance, L"importance"), {0, 1}, 0);
  // The stump's and the root's errors: 15.613333333333333 and 31.424.
  const std::unique_ptr<DataFrame> log(
      CSharp_Vexaro_Regression_DecisionTree_Model_getTrainingLog(stump.get()));
  // The log runs from the largest tree down to the root alone, so a stump yields two rows.
  expectNumbersNear(frameColumn(*log, L"decisionNodes"), {1, 0}, 0);
  // The error is a sum of squares, not a mean: the left leaf adds about 0.9533 and the right one
  // 14.66, together 15.6133.
  expectNumbersNear(frameColumn(*log, L"trainingError"), {15.613333333333333, 31.424}, 1e-12);
}

TEST_F(DecisionTreeExports, PruningChoosesAmongTheSequenceOnACopyOnly) {
  const RegressionModelPtr grown = fullTree();
  ASSERT_NE(grown, nullptr);
  const std::unique_ptr<DataFrame> log(
      CSharp_Vexaro_Regression_DecisionTree_Model_getTrainingLog(grown.get()));
  const Vector errors = frameColumn(*log, L"trainingError");
  const Vector nodes = frameColumn(*log, L"decisionNodes");
  EXPECT_NEAR(errors[0], 0.0, 1e-12);                     // ten leaves of one record each
  EXPECT_NEAR(errors[errors.size() - 1], 31.424, 1e-12);  // the root alone
  EXPECT_EQ(nodes[0], 9.0);
  // Down the sequence the trees lose decision nodes strictly, and their training error may not
  // drop. The slack of 1e-12 absorbs rounding.
  for (std::size_t i = 1; i < errors.size(); ++i) {
    EXPECT_GE(errors[i], errors[i - 1] - 1e-12);
    EXPECT_LT(nodes[i], nodes[i - 1]);
  }

  // Validation rows that follow the stump's two levels exactly.
  const DataFrame validX = numbers({{L"x1", {1, 2, 3, 4}}, {L"x2", {0, 2, 7, 9}}});
  const DataFrame validY = numbers({{L"y", {2.5333333333333337, 2.5333333333333337, 5.1, 5.1}}});
  // Pruning changes the model it is given, so it runs on a copy. The checks on the grown model
  // below would fail if the two shared their selection or their logs.
  const RegressionModelPtr pruned(
      CSharp_new_Vexaro_Regression_DecisionTree_Model__SWIG_0(grown.get()));
  CSharp_Vexaro_Regression_DecisionTree_Model_prune__SWIG_1(pruned.get(), &validX, &validY);
  EXPECT_TRUE(reports().exceptions.empty());
  const std::unique_ptr<DataFrame> pruning(
      CSharp_Vexaro_Regression_DecisionTree_Model_getPruningLog(pruned.get()));
  const Vector validation = frameColumn(*pruning, L"validationError");
  // The last tree has 0 decision nodes and the one before it has 1, hence size() - 2. The index
  // comes from the training log but is used on the pruning log, so both must list the same trees
  // in the same order.
  const std::size_t stumpTree = nodes.size() - 2;  // one decision node
  EXPECT_EQ(nodes[stumpTree], 1.0);
  EXPECT_NEAR(validation[stumpTree], 0.0, 1e-12);
  // Shows that prune also switched the active tree: the grown tree holds one record per leaf and
  // could answer only with values from treeY, which contains neither of these means.
  expectNumbersNear(predictions(pruned.get(), validX),
                    {2.5333333333333337, 2.5333333333333337, 5.1, 5.1}, 1e-12);

  // The original keeps its grown tree and has no pruning log.
  const std::unique_ptr<DataFrame> untouched(
      CSharp_Vexaro_Regression_DecisionTree_Model_getPruningLog(grown.get()));
  // Without pruning the log is a frame with no columns, not a null pointer.
  EXPECT_EQ(untouched->getNumCols(), 0u);
  expectNumbersNear(predictions(grown.get(), treeX()),
                    {2.0, 2.5, 1.8, 3.1, 6.0, 2.2, 6.5, 3.0, 6.1, 2.4}, 1e-12);

  // Back to the grown tree, then the last tree (the root's mean 3.56).
  CSharp_Vexaro_Regression_DecisionTree_Model_select__SWIG_0(pruned.get(),
                                                             static_cast<int>(TreeType::FullGrown));
  // Going back works only if pruning keeps the whole sequence instead of discarding the branches
  // it cut.
  expectNumbersNear(predictions(pruned.get(), treeX()),
                    {2.0, 2.5, 1.8, 3.1, 6.0, 2.2, 6.5, 3.0, 6.1, 2.4}, 1e-12);
  // This overload takes a position counted from 0, whereas the one above takes a TreeType.
  CSharp_Vexaro_Regression_DecisionTree_Model_select__SWIG_1(pruned.get(),
                                                             static_cast<int>(nodes.size()) - 1);
  expectNumbersNear(predictions(pruned.get(), validX), {3.56, 3.56, 3.56, 3.56}, 1e-12);
}

TEST_F(DecisionTreeExports, FourArgumentFitsReportTheFirstNullOnly) {
  const RegressionEstimatorPtr regression(
      CSharp_new_Vexaro_Regression_DecisionTree_Estimator__SWIG_0());
  const ClassificationEstimatorPtr classification(
      CSharp_new_Vexaro_Classification_DecisionTree_Estimator__SWIG_0());
  const DataFrame& X = treeX();
  const DataFrame& V = treeX();
  const DataFrameColumn& y = treeTarget();
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_fit__SWIG_2(regression.get(), &X, &V,
                                                                        nullptr, &y),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null"});
  // The lists are compared whole, so the reports of the previous call must go first.
  forgetReports();
  // Two arguments are null here, a frame and a later column. The single report about the frame
  // shows that checking stops at the first null.
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_fit__SWIG_2(regression.get(), nullptr,
                                                                        &V, nullptr, &y),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  forgetReports();
  EXPECT_EQ(CSharp_Vexaro_Classification_DecisionTree_Estimator_fit__SWIG_2(
                classification.get(), nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(DecisionTreeExports, ClassLeavesWeighTheirRecordsByThePriors) {
  const ClassificationEstimatorPtr estimator(
      CSharp_new_Vexaro_Classification_DecisionTree_Estimator__SWIG_0());
  CSharp_Vexaro_Classification_DecisionTree_Estimator_setMaxNumLevels(estimator.get(), 1);
  CSharp_Vexaro_Classification_DecisionTree_Estimator_setMinNumRecordsInLeaves(estimator.get(), 1);
  const DataFrame X = numbers({{L"x", {1, 2, 3, 4, 5, 6}}});
  DataFrame Y;
  Y.append(DataFrameColumn(L"c", StringVector{L"a", L"a", L"a", L"b", L"b", L"a"}));
  const DataFrame probe = numbers({{L"x", {1, 5}}});
  // The Gini stump splits at 3.5; its right leaf holds b, b, a.
  struct Case {
    int priorMethod;
    const wchar_t* successClass;  // none when null
    double successProbability;
    double rightShareOfB;
    const wchar_t* rightPrediction;
  };
  // The last two cases differ only in the cut-off. In the right leaf a has the share 1 - 0.8 =
  // 0.2: that reaches 0.15, so a is predicted although b is likelier, but it misses 0.25, so b is.
  // The first case simply counts records, 2 of 3 being b.
  for (const Case& c :
       {Case{static_cast<int>(PriorProbMethodType::Empirical), nullptr, 0.5, 2.0 / 3.0, L"b"},
        // (2 * 1/2 / (2/6)) / (2 * 1/2 / (2/6) + 1 * 1/2 / (4/6)) = 0.8
        Case{static_cast<int>(PriorProbMethodType::Uniform), nullptr, 0.5, 0.8, L"b"},
        Case{static_cast<int>(PriorProbMethodType::Uniform), L"a", 0.15, 0.8, L"a"},
        Case{static_cast<int>(PriorProbMethodType::Uniform), L"a", 0.25, 0.8, L"b"}}) {
    // One estimator serves all the cases, so each must set the prior method, success class and
    // probability again; a value left from the case before would alter the outcome.
    CSharp_Vexaro_Classification_DecisionTree_Estimator_setPriorProbMethod(estimator.get(),
                                                                           c.priorMethod);
    const WString success(c.successClass ? c.successClass : L"");
    CSharp_Vexaro_Classification_DecisionTree_Estimator_setSuccessClass(estimator.get(), &success);
    CSharp_Vexaro_Classification_DecisionTree_Estimator_setSuccessProbability(estimator.get(),
                                                                              c.successProbability);
    const ClassificationModelPtr model(
        CSharp_Vexaro_Classification_DecisionTree_Estimator_fit__SWIG_4(estimator.get(), &X, &Y));
    ASSERT_NE(model, nullptr);
    const std::unique_ptr<DataFrame> posterior(
        CSharp_Vexaro_Classification_DecisionTree_Model_posteriorProbability(model.get(), &probe));
    expectNumbersNear(frameColumn(*posterior, L"b"), {0.0, c.rightShareOfB}, 1e-12);
    const std::unique_ptr<DataFrame> predicted(
        CSharp_Vexaro_Classification_DecisionTree_Model_predict(model.get(), &probe));
    EXPECT_EQ((*predicted)(Util::all, L"predictions").toStringVector(),
              (StringVector{L"a", c.rightPrediction}));
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(DecisionTreeExports, BadSettingsAndIndexesFailThroughTheExceptionCallback) {
  const RegressionEstimatorPtr estimator(
      CSharp_new_Vexaro_Regression_DecisionTree_Estimator__SWIG_0());
  // A rejected setter returns null instead of the handle and must keep the old value, which the
  // getter below confirms with 10.
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_setMaxNumLevels(estimator.get(), 0),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_setPrunedTreeType(estimator.get(), 7),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_setMaxNumNodes(estimator.get(), -1),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_getMaxNumLevels(estimator.get()), 10);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  forgetReports();

  const RegressionModelPtr model = fullTree();
  // The sequence falls from 9 decision nodes to 0 and loses at least one at each step, so it has
  // at most ten trees; 99 and -1 miss it on both sides.
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Model_treeRules(model.get(), 99), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Model_iTreeToString__SWIG_1(model.get(), -1),
            nullptr);
  // Finding the tree of minimum error takes validation errors, and this model has not been pruned,
  // so the request must fail.
  CSharp_Vexaro_Regression_DecisionTree_Model_select__SWIG_0(
      model.get(), static_cast<int>(TreeType::MinimumError));
  CSharp_Vexaro_Regression_DecisionTree_Model_select__SWIG_0(model.get(), 9);
  EXPECT_EQ(reports().exceptions.size(), 4u);
  forgetReports();

  const ClassificationEstimatorPtr classifier(
      CSharp_new_Vexaro_Classification_DecisionTree_Estimator__SWIG_0());
  // Each bad input is paired with otherwise usable data, so that one cause explains each failure:
  // labels of a single class, a NaN in a feature, a frame without rows.
  DataFrame oneClass;
  oneClass.append(DataFrameColumn(L"c", StringVector{L"a", L"a", L"a"}));
  const DataFrame three = numbers({{L"x", {1, 2, 3}}});
  const DataFrame withNaN = numbers({{L"x", {1, std::nan(""), 3}}});
  const DataFrame empty;
  DataFrame twoClasses;
  twoClasses.append(DataFrameColumn(L"c", StringVector{L"a", L"b", L"a"}));
  EXPECT_EQ(CSharp_Vexaro_Classification_DecisionTree_Estimator_fit__SWIG_4(classifier.get(),
                                                                            &three, &oneClass),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_DecisionTree_Estimator_fit__SWIG_4(classifier.get(),
                                                                            &withNaN, &twoClasses),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_DecisionTree_Estimator_fit__SWIG_4(classifier.get(),
                                                                            &empty, &twoClasses),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
}

TEST_F(DecisionTreeExports, SettingsTravelThroughKelvoTextAndTheModelThroughItsDocument) {
  const RegressionEstimatorPtr estimator(
      CSharp_new_Vexaro_Regression_DecisionTree_Estimator__SWIG_0());
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_setMaxNumSplits(estimator.get(), 1),
            estimator.get());
  CSharp_Vexaro_Regression_DecisionTree_Estimator_setPrunedTreeType(
      estimator.get(), static_cast<int>(TreeType::BestPruned));
  const std::unique_ptr<WString> text(
      CSharp_Vexaro_Regression_DecisionTree_Estimator_toKelvo(estimator.get()));
  // Nothing but the text links this estimator to the first one.
  const RegressionEstimatorPtr read(CSharp_new_Vexaro_Regression_DecisionTree_Estimator__SWIG_0());
  CSharp_Vexaro_Regression_DecisionTree_Estimator_fromKelvoString(read.get(), text.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_getMaxNumSplits(read.get()), 1);
  EXPECT_EQ(CSharp_Vexaro_Regression_DecisionTree_Estimator_getPrunedTreeType(read.get()),
            static_cast<int>(TreeType::BestPruned));

  // One split at most: the grown tree is the brute-force stump.
  CSharp_Vexaro_Regression_DecisionTree_Estimator_setMinNumRecordsInLeaves(read.get(), 1);
  const RegressionModelPtr model(CSharp_Vexaro_Regression_DecisionTree_Estimator_fit__SWIG_1(
      read.get(), &treeX(), &treeTarget()));
  ASSERT_NE(model, nullptr);
  const DataFrame probes = numbers({{L"x1", {1, 1}}, {L"x2", {5, 6}}});
  expectNumbersNear(predictions(model.get(), probes), {2.5333333333333337, 5.1}, 1e-12);
  const std::unique_ptr<WString> json(
      CSharp_Vexaro_Regression_DecisionTree_Model_toJSON__SWIG_1(model.get()));
  // The reader gets only the document, so the document alone must rebuild a model that scores like
  // the handle. The probes 5 and 6 lie on either side of the threshold 5.5.
  const std::shared_ptr<Supervised::Modelable> scored = supervisedModelFromJSON(*json);
  expectNumbersNear(frameColumn(scored->predict(probes), L"predictions"), {2.5333333333333337, 5.1},
                    1e-12);
  EXPECT_TRUE(reports().exceptions.empty());
}

}  // namespace decision_tree_exports

namespace decision_tree_exports {

TEST_F(DecisionTreeExports, PmmlDiagramAndRulesShowTheSelectedTree) {
  const RegressionModelPtr stump = fullTree(1);
  ASSERT_NE(stump, nullptr);
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Regression_DecisionTree_Model_iToPMML__SWIG_1(stump.get()));
  ASSERT_NE(pmml, nullptr);
  const DataFrame probes = numbers({{L"x1", {1, 1}}, {L"x2", {5, 6}}});
  expectNumbersNear(frameColumn(supervisedModelFromPMML(*pmml)->predict(probes), L"predictions"),
                    {2.5333333333333337, 5.1}, 1e-12);
  const std::unique_ptr<WString> diagram(
      CSharp_Vexaro_Regression_DecisionTree_Model_iTreeToString__SWIG_0(stump.get()));
  // Two blanks of indent mark one level. The leaf counts 6 and 4 add up to the root's 10, and the
  // root still shows its own mean although it is split.
  EXPECT_EQ(*diagram,
            L"root: 10 records, prediction 3.56\n"
            L"  x2 <= 5.5: 6 records, prediction 2.5333333333333337\n"
            L"  x2 > 5.5: 4 records, prediction 5.1\n");

  // A classifier pruned on rows that its root answers best: the last tree.
  const std::unique_ptr<CT::Estimator, ClassificationEstimatorDelete> estimator(
      CSharp_new_Vexaro_Classification_DecisionTree_Estimator__SWIG_0());
  CSharp_Vexaro_Classification_DecisionTree_Estimator_setMinNumRecordsInLeaves(estimator.get(), 1);
  const DataFrame X = numbers({{L"x", {1, 2, 3, 4, 5, 6}}});
  const DataFrameColumn y(L"c", StringVector{L"a", L"a", L"a", L"b", L"b", L"a"});
  const ClassificationModelPtr model(
      CSharp_Vexaro_Classification_DecisionTree_Estimator_fit__SWIG_1(estimator.get(), &X, &y));
  ASSERT_NE(model, nullptr);
  const DataFrameColumn allA(L"c", StringVector{L"a", L"a", L"a", L"a", L"a", L"a"});
  // Against labels that are all a, the root makes no mistake: its records are four a and two b, so
  // it answers a everywhere.
  CSharp_Vexaro_Classification_DecisionTree_Model_prune__SWIG_0(model.get(), &X, &allA);
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_DecisionTree_Model_predict(model.get(), &X));
  EXPECT_EQ((*predicted)(Util::all, std::size_t{0}).toStringVector(), allA.toStringVector());
  const std::unique_ptr<DataFrame> log(
      CSharp_Vexaro_Classification_DecisionTree_Model_getPruningLog(model.get()));
  const Vector errors = frameColumn(*log, L"validationError");
  EXPECT_NEAR(errors[0], 2.0 / 6.0, 1e-12);  // the grown tree answers b at 4 and 5
  EXPECT_NEAR(errors[errors.size() - 1], 0.0, 1e-12);
  // The label z never occurred in training, so the model has no class for it and prune must
  // report. The count of 1 also shows that the earlier calls in this test raised nothing.
  const DataFrameColumn unknown(L"c", StringVector{L"a", L"a", L"a", L"a", L"a", L"z"});
  CSharp_Vexaro_Classification_DecisionTree_Model_prune__SWIG_0(model.get(), &X, &unknown);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

}  // namespace decision_tree_exports
