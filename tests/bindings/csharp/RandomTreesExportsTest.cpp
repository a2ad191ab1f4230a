/*
 * Drives the random forest exports of the C# binding from C++, holding the raw pointers they
 * return in smart pointers that free them. The regression tests share two fixed frames and go
 * through newForest, fitForest and json to configure, fit and serialize a forest; the
 * classification test builds its own data. Failures are observed in two places: a null return
 * value, and the messages the fixture's callbacks have recorded. Counts of those messages are
 * cumulative within a test until forgetReports is called.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/RandomTreesExports.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace random_trees_exports {

using namespace Vexaro;
namespace RR = Regression::RandomTrees;
namespace CR = Classification::RandomTrees;

// Built on the first call and returned by reference, so its address stays valid for the rest of
// the run and can be handed to the exports.
const DataFrame& forestX() {
  static const DataFrame frame =
      numbers({{L"x1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {L"x2", {5, 3, 8, 1, 9, 2, 7, 4, 6, 0}}});
  return frame;
}
const DataFrame& forestY() {
  // One target for each of the ten forestX rows. The smallest is 1.8 and the largest 6.5, which
  // the prediction test uses as its bounds, so changing a value here means changing those too.
  static const DataFrame frame =
      numbers({{L"y", {2.0, 2.5, 1.8, 3.1, 6.0, 2.2, 6.5, 3.0, 6.1, 2.4}}});
  return frame;
}

using EstimatorPtr = std::unique_ptr<RR::Estimator, void (*)(RR::Estimator*)>;
using ModelPtr = std::unique_ptr<RR::Model, void (*)(RR::Model*)>;

// Leaves may hold a single record, so trees can grow until they separate the rows. Callers adjust
// further settings on the returned estimator before fitting.
EstimatorPtr newForest(int bootstrapSeed) {
  EstimatorPtr forest(CSharp_new_Vexaro_Regression_RandomTrees_Estimator__SWIG_0(),
                      CSharp_delete_Vexaro_Regression_RandomTrees_Estimator);
  CSharp_Vexaro_Regression_RandomTrees_Estimator_setNumWeakLearners(forest.get(), 15);
  CSharp_Vexaro_Regression_RandomTrees_Estimator_setMinNumRecordsInLeaves(forest.get(), 1);
  CSharp_Vexaro_Regression_RandomTrees_Estimator_setBootstrapSeed(forest.get(), bootstrapSeed);
  return forest;
}

// A failed fit yields an empty pointer, which callers test against nullptr; unique_ptr does not
// run its deleter for null.
ModelPtr fitForest(const RR::Estimator* forest) {
  return {
      CSharp_Vexaro_Regression_RandomTrees_Estimator_fit__SWIG_2(forest, &forestX(), &forestY()),
      CSharp_delete_Vexaro_Regression_RandomTrees_Model};
}

// The export hands over a heap string. It is copied into the return value before the local owner
// frees it. The model must be a successful fit, as the result is dereferenced unchecked.
WString json(const RR::Model* model) {
  const std::unique_ptr<WString> text(
      CSharp_Vexaro_Regression_RandomTrees_Model_toJSON__SWIG_1(model));
  return *text;
}

class RandomTreesExports : public RecordingCallbacks {};

TEST_F(RandomTreesExports, TheSameSeedsGiveTheSameForestAndItsDocumentScoresAlike) {
  const EstimatorPtr forest = newForest(7);
  const ModelPtr first = fitForest(forest.get());
  const ModelPtr second = fitForest(forest.get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(json(first.get()), json(second.get()));
  // The temporary estimator lives until the end of this statement, long enough for the fit; the
  // model is used after it is gone.
  const ModelPtr reseeded = fitForest(newForest(8).get());
  EXPECT_NE(json(first.get()), json(reseeded.get()));
  EXPECT_EQ(CSharp_Vexaro_Regression_RandomTrees_Model_getNumWeakLearners(first.get()), 15);

  // The forest answers its trees' mean, inside the targets' range, and its
  // document read back answers the same.
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_RandomTrees_Model_predict(first.get(), &forestX()));
  const Vector values = frameColumn(*predicted, L"predictions");
  for (double value : values) {
    // Averages of target values cannot leave the span of the targets, here 1.8 to 6.5.
    EXPECT_GE(value, 1.8);
    EXPECT_LE(value, 6.5);
  }
  const Vector scored =
      frameColumn(supervisedModelFromJSON(json(first.get()))->predict(forestX()), L"predictions");
  for (std::size_t row = 0; row < values.size(); ++row)
    EXPECT_NEAR(scored[row], values[row], 1e-12);

  const std::unique_ptr<DataFrame> importance(
      CSharp_Vexaro_Regression_RandomTrees_Model_getFeaturesImportance(first.get()));
  const Vector shares = frameColumn(*importance, L"importance");
  // Importance is given as shares of a whole, so the two features' values must add up to one.
  EXPECT_NEAR(shares[0] + shares[1], 1.0, 1e-12);
  // One of the two columns at each split (a third of two, at least one),
  // drawn anew at each split: some tree splits on both.
  const std::unique_ptr<DataFrameVector> rules(
      CSharp_Vexaro_Regression_RandomTrees_Model_toDataFrameVector__SWIG_0(first.get()));
  bool bothInOneTree = false;
  for (const DataFrame& tree : *rules) {
    // Gathers the second column of the tree's rule table. The semicolon keeps the end of one row
    // from joining the start of the next into a feature name that neither contains.
    WString text;
    for (std::size_t row = 0; row < tree.getNumRows(); ++row)
      text += tree(row, std::size_t{1}).toString() + L";";
    bothInOneTree = bothInOneTree || (text.find(L"x1") != WString::npos &&
                                      text.find(L"x2") != WString::npos);
  }
  EXPECT_TRUE(bothInOneTree);
}

TEST_F(RandomTreesExports, SplitLimitsHoldInEveryTree) {
  const EstimatorPtr forest = newForest(7);
  // One split leaves at most two leaves, hence at most two rows in each rule table below. With two
  // selected features, both columns are candidates at that split.
  CSharp_Vexaro_Regression_RandomTrees_Estimator_setMaxNumSplits(forest.get(), 1);
  CSharp_Vexaro_Regression_RandomTrees_Estimator_setNumSelectedFeatures(forest.get(), 2);
  const ModelPtr model = fitForest(forest.get());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrameVector> rules(
      CSharp_Vexaro_Regression_RandomTrees_Model_toDataFrameVector__SWIG_0(model.get()));
  ASSERT_EQ(rules->size(), 15u);
  for (const DataFrame& tree : *rules) EXPECT_LE(tree.getNumRows(), 2u);
  // Learners are numbered from 0 to 14, so 15 is the first index out of range. The single report
  // also shows that the earlier calls in this test raised none.
  EXPECT_EQ(CSharp_Vexaro_Regression_RandomTrees_Model_toDataFrameVector__SWIG_1(model.get(), 15),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(RandomTreesExports, BadSettingsFailAndLeaveTheEstimator) {
  const EstimatorPtr forest = newForest(7);
  // A refused setter returns null instead of the estimator and adds one report, so the three calls
  // give three reports, and the 15 set by newForest is still there afterwards.
  EXPECT_EQ(CSharp_Vexaro_Regression_RandomTrees_Estimator_setNumWeakLearners(forest.get(), 0),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_RandomTrees_Estimator_setNumSelectedFeatures(forest.get(), -1),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_RandomTrees_Estimator_setMaxNumLevels(forest.get(), 0),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_RandomTrees_Estimator_getNumWeakLearners(forest.get()), 15);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  forgetReports();
  // Offset 0 marks x1, a numeric column, as categorical. The mismatch shows up when the fit meets
  // the data, and setter and fit together leave one report.
  const IntVector offsets{0};
  CSharp_Vexaro_Regression_RandomTrees_Estimator_setCategoricalFeaturesOffsets(forest.get(),
                                                                               &offsets);
  EXPECT_EQ(fitForest(forest.get()), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(RandomTreesExports, ClassifierVotesAndItsCopyKeepsItsOwnSuccessClass) {
  const std::unique_ptr<CR::Estimator, void (*)(CR::Estimator*)> forest(
      CSharp_new_Vexaro_Classification_RandomTrees_Estimator__SWIG_0(),
      CSharp_delete_Vexaro_Classification_RandomTrees_Estimator);
  CSharp_Vexaro_Classification_RandomTrees_Estimator_setNumWeakLearners(forest.get(), 9);
  CSharp_Vexaro_Classification_RandomTrees_Estimator_setMinNumRecordsInLeaves(forest.get(), 1);
  // The first five records are a and the last five b, so a single cut between x = 5 and x = 6
  // separates the classes.
  DataFrame labels;
  labels.append(DataFrameColumn(
      L"c", StringVector{L"a", L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b", L"b"}));
  const DataFrame X = numbers({{L"x", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}});
  const std::unique_ptr<CR::Model, void (*)(CR::Model*)> model(
      CSharp_Vexaro_Classification_RandomTrees_Estimator_fit__SWIG_2(forest.get(), &X, &labels),
      CSharp_delete_Vexaro_Classification_RandomTrees_Model);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<CR::Model, void (*)(CR::Model*)> copy(
      CSharp_new_Vexaro_Classification_RandomTrees_Model__SWIG_0(model.get()),
      CSharp_delete_Vexaro_Classification_RandomTrees_Model);
  const WString b(L"b");
  EXPECT_EQ(CSharp_Vexaro_Classification_RandomTrees_Model_setSuccessClass(copy.get(), &b),
            copy.get());
  // With nine trees, one vote for b is a share of about 0.11, far above this threshold.
  CSharp_Vexaro_Classification_RandomTrees_Model_setSuccessProbability(copy.get(), 1e-9);
  const DataFrame probe = numbers({{L"x", {1, 10}}});
  const std::unique_ptr<DataFrame> votes(
      CSharp_Vexaro_Classification_RandomTrees_Model_posteriorProbability(model.get(), &probe));
  const Vector a = frameColumn(*votes, L"a");
  const Vector shareOfB = frameColumn(*votes, L"b");
  EXPECT_NEAR(a[0] + shareOfB[0], 1.0, 1e-12);
  EXPECT_GT(a[0], 0.5);
  const std::unique_ptr<DataFrame> original(
      CSharp_Vexaro_Classification_RandomTrees_Model_predict(model.get(), &probe));
  EXPECT_EQ((*original)(Util::all, std::size_t{0}).toStringVector(), (StringVector{L"a", L"b"}));
  // Any vote for b makes the copy answer b.
  const std::unique_ptr<DataFrame> lowered(
      CSharp_Vexaro_Classification_RandomTrees_Model_predict(copy.get(), &probe));
  // Bootstrap samples decide whether a tree votes b at x = 1, so the expected answer is derived
  // from the share measured above instead of being fixed.
  EXPECT_EQ((*lowered)(Util::all, std::size_t{0}).toStringVector()[0],
            shareOfB[0] > 0.0 ? L"b" : L"a");
  // Setting the success class on the copy has not reached the model it was copied from.
  EXPECT_EQ(*CSharp_Vexaro_Classification_RandomTrees_Model_getSuccessClass(model.get()), L"");
  EXPECT_TRUE(reports().exceptions.empty());
}

}  // namespace random_trees_exports
