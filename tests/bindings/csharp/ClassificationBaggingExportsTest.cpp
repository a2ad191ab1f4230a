/*
 * Drives the classification bagging estimator and its model through the flat exported functions.
 * The helpers supply a fixed training set, its labels and four query rows; fitted() trains on the
 * first two, and shares() reads each class's part of the learners' votes for the queries. The
 * tests cover repeatability by seed, the tables of single learners, the success class rule and
 * refused input. Null arguments and exceptions are recorded in separate lists, so a test's
 * exception count leaves the null reports out.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClassificationBaggingExports.h"
#include "bindings/csharp/generated/ClassificationDiscriminantExports.h"
#include "bindings/csharp/generated/ClassificationNearestNeighborsExports.h"

#include <gtest/gtest.h>

#include <memory>

namespace classification_bagging {

using namespace Vexaro;
using Estimator = Classification::Bagging::Estimator;
using Model = Classification::Bagging::Model;

DataFrame features() {
  DataFrame frame;
  frame.append(DataFrameColumn(
      L"x1", Vector{1.0, 4.0, 2.0, 2.0, 5.0, 3.0, 1.5, 4.5, 4.0, 2.5, 6.0, 3.5, 1.2, 5.2, 3.1}));
  frame.append(DataFrameColumn(
      L"x2", Vector{2.0, 5.0, 7.0, 1.0, 4.0, 6.0, 3.0, 6.5, 8.5, 2.5, 5.5, 7.5, 1.8, 4.8, 7.9}));
  return frame;
}

DataFrameColumn target() {
  StringVector labels;
  // Labels cycle a, b, c by row: row 0 is "a", row 4 is "b", row 14 is "c", which gives five rows
  // of each class.
  for (int row = 0; row < 15; ++row)
    labels.push_back(WString(1, static_cast<wchar_t>(L'a' + row % 3)));
  return DataFrameColumn(L"group", labels);
}

DataFrame queries() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x1", Vector{3.0, 2.0, 5.0, 3.2}));
  frame.append(DataFrameColumn(L"x2", Vector{4.0, 5.0, 3.0, 4.4}));
  return frame;
}

using EstimatorPtr = std::unique_ptr<Estimator, void (*)(Estimator*)>;
using ModelPtr = std::unique_ptr<Model, void (*)(Model*)>;

EstimatorPtr newEstimator() {
  return EstimatorPtr(CSharp_new_Vexaro_Classification_Bagging_Estimator__SWIG_0(),
                      CSharp_delete_Vexaro_Classification_Bagging_Estimator);
}

// Overload 1 takes the target as a single column. X and y end with this function while the model
// lives on, so the tests use the model after its training data is gone.
ModelPtr fitted(const Estimator* estimator) {
  const DataFrame X = features();
  const DataFrameColumn y = target();
  return ModelPtr(CSharp_Vexaro_Classification_Bagging_Estimator_fit__SWIG_1(estimator, &X, &y),
                  CSharp_delete_Vexaro_Classification_Bagging_Model);
}

// Returns a copy of the frame, as the unique_ptr releases the exported one on return. Its rows
// follow queries().
DataFrame shares(const Model* model) {
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> posteriors(
      CSharp_Vexaro_Classification_Bagging_Model_posteriorProbability(model, &X));
  return *posteriors;
}

class ClassificationBagging : public RecordingCallbacks {};

TEST_F(ClassificationBagging, TheSameSeedGivesTheSameModel) {
  const EstimatorPtr estimator = newEstimator();
  // The base is copied: deleting it before the fit leaves nothing dangling.
  auto* base = CSharp_new_Vexaro_Classification_KNearestNeighbors_Estimator__SWIG_0();
  CSharp_Vexaro_Classification_KNearestNeighbors_Estimator_setNumNeighbors(base, 3);
  EXPECT_EQ(CSharp_Vexaro_Classification_Bagging_Estimator_setBaseEstimator__SWIG_3(estimator.get(),
                                                                                    base),
            estimator.get());
  CSharp_delete_Vexaro_Classification_KNearestNeighbors_Estimator(base);
  CSharp_Vexaro_Classification_Bagging_Estimator_setNumWeakLearners(estimator.get(), 9);
  CSharp_Vexaro_Classification_Bagging_Estimator_setBootstrapSeed(estimator.get(), 7);

  // Two fits of one unchanged estimator: the seed has to be applied anew by each fit, not carried
  // on from the first.
  const ModelPtr first = fitted(estimator.get());
  const ModelPtr second = fitted(estimator.get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Two distinct objects, so the equal shares below cannot come from one model handed out twice.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(CSharp_Vexaro_Classification_Bagging_Model_getNumWeakLearners(first.get()), 9);
  const DataFrame a = shares(first.get());
  const DataFrame b = shares(second.get());
  // Compared exactly, without a tolerance: equal samples must give equal votes.
  for (const wchar_t* c : {L"a", L"b", L"c"}) EXPECT_EQ(frameColumn(a, c), frameColumn(b, c));
  // Each share is a whole number of the nine votes.
  for (double share : frameColumn(a, L"a")) EXPECT_DOUBLE_EQ(share * 9, std::round(share * 9));

  // Another seed draws other samples: some learner differs.
  CSharp_Vexaro_Classification_Bagging_Estimator_setBootstrapSeed(estimator.get(), 8);
  const ModelPtr other = fitted(estimator.get());
  // The whole models are compared as text because different samples may still vote alike on just
  // four queries.
  const std::unique_ptr<WString> json(
      CSharp_Vexaro_Classification_Bagging_Model_toJSON__SWIG_1(first.get()));
  const std::unique_ptr<WString> otherJson(
      CSharp_Vexaro_Classification_Bagging_Model_toJSON__SWIG_1(other.get()));
  EXPECT_NE(*json, *otherJson);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationBagging, LearnersAndSuccessRule) {
  const EstimatorPtr estimator = newEstimator();
  auto* base = CSharp_new_Vexaro_Classification_DiscriminantAnalysis_Estimator__SWIG_0();
  CSharp_Vexaro_Classification_Bagging_Estimator_setBaseEstimator__SWIG_1(estimator.get(), base);
  // The base can go at once, as the bagging estimator keeps a copy.
  CSharp_delete_Vexaro_Classification_DiscriminantAnalysis_Estimator(base);
  CSharp_Vexaro_Classification_Bagging_Estimator_setNumWeakLearners(estimator.get(), 4);
  const ModelPtr model = fitted(estimator.get());
  ASSERT_NE(model, nullptr);
  // Each learner's table is its linear functions: a term column and three classes.
  const std::unique_ptr<DataFrameVector> tables(
      CSharp_Vexaro_Classification_Bagging_Model_toDataFrameVector__SWIG_0(model.get()));
  ASSERT_EQ(tables->size(), 4u);
  EXPECT_EQ((*tables)[0].getNumCols(), 4u);
  // Learners count from 0, so with four of them 3 is the last and 4 is refused.
  const std::unique_ptr<DataFrameVector> one(
      CSharp_Vexaro_Classification_Bagging_Model_toDataFrameVector__SWIG_1(model.get(), 3));
  EXPECT_EQ(one->size(), 1u);
  EXPECT_EQ(CSharp_Vexaro_Classification_Bagging_Model_toDataFrameVector__SWIG_1(model.get(), 4),
            nullptr);
  // Counted before the success rule is set, so the one exception is the request for learner 4.
  EXPECT_EQ(reports().exceptions.size(), 1u);

  // A success class with a probability of 0.01 wins every row that one
  // learner votes for it.
  const WString c(L"c");
  CSharp_Vexaro_Classification_Bagging_Model_setSuccessClass(model.get(), &c);
  // With four learners the smallest share above zero is 1/4 = 0.25, well over 0.01, while a share
  // of 0 stays under it. A row is therefore "c" exactly when some learner voted "c".
  CSharp_Vexaro_Classification_Bagging_Model_setSuccessProbability(model.get(), 0.01);
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_Bagging_Model_predict(model.get(), &X));
  // shares() asks about the same query rows as X above, so row numbers match between the two
  // results.
  const Vector cShares = frameColumn(shares(model.get()), L"c");
  for (std::size_t row = 0; row < 4; ++row) {
    EXPECT_EQ((*predicted)(row, 0).toString() == L"c", cShares[row] > 0.0) << row;
  }
  EXPECT_EQ(*CSharp_Vexaro_Classification_Bagging_Model_getTargetColName(model.get()),
            WString(L"group"));
}

TEST_F(ClassificationBagging, NullsAndBadSettingsAreReported) {
  const EstimatorPtr estimator = newEstimator();
  // Overload 3 takes a nearest neighbours base, which is the type the message names. The null goes
  // to the argumentNull list, not to the exceptions.
  EXPECT_EQ(CSharp_Vexaro_Classification_Bagging_Estimator_setBaseEstimator__SWIG_3(estimator.get(),
                                                                                    nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{
                "Vexaro::Classification::KNearestNeighbors::Estimator const & type is null"});
  EXPECT_EQ(CSharp_Vexaro_Classification_Bagging_Estimator_setNumWeakLearners(estimator.get(), 0),
            nullptr);
  // The refused 0 changed nothing: a new estimator still has its default of 10.
  EXPECT_EQ(CSharp_Vexaro_Classification_Bagging_Estimator_getNumWeakLearners(estimator.get()), 10);
  const DataFrame X = features();
  // Fifteen labels to match the feature rows, but one class only, which leaves nothing to tell
  // apart, so the fit is refused.
  const DataFrameColumn oneClass(L"group", StringVector(15, WString(L"a")));
  EXPECT_EQ(
      CSharp_Vexaro_Classification_Bagging_Estimator_fit__SWIG_1(estimator.get(), &X, &oneClass),
      nullptr);
  // The two are the learner count of 0 and the fit on one class.
  EXPECT_EQ(reports().exceptions.size(), 2u);
}

}  // namespace classification_bagging
