/*
 * Drives the boosting estimators and models through the flat exported functions, on raw pointers
 * as a binding would. A test creates an estimator, gives it a base learner and its settings, fits
 * it on the small line data and reads predictions or tables back. Created estimators, fitted
 * models and returned frames belong to the caller and sit in unique_ptr; setters hand back the
 * estimator they were given, which must not be released again. A refused call shows up twice, as a
 * null result and as one more recorded exception, so the counts at the end of a test depend on the
 * calls before them.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/BoostingExports.h"
#include "bindings/csharp/generated/ClassificationEstimatorsExports.h"
#include "bindings/csharp/generated/DecisionTreesExports.h"
#include "bindings/csharp/generated/RegressionEstimatorsExports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace boosting_exports {

using namespace Vexaro;
namespace RB = Regression::Boosting;
namespace CB = Classification::Boosting;

using RegressionEstimatorPtr = std::unique_ptr<RB::Estimator, void (*)(RB::Estimator*)>;
using RegressionModelPtr = std::unique_ptr<RB::Model, void (*)(RB::Model*)>;

RegressionEstimatorPtr newRegression() {
  return {CSharp_new_Vexaro_Regression_Boosting_Estimator__SWIG_0(),
          CSharp_delete_Vexaro_Regression_Boosting_Estimator};
}

// Overload 2 takes the target as a data frame. A refused fit gives null, which the unique_ptr
// holds without calling its deleter, so the tests check for it before use.
RegressionModelPtr fitLine(const RB::Estimator* estimator) {
  return {CSharp_Vexaro_Regression_Boosting_Estimator_fit__SWIG_2(estimator, &lineX(), &lineY()),
          CSharp_delete_Vexaro_Regression_Boosting_Model};
}

class BoostingExports : public RecordingCallbacks {};

TEST_F(BoostingExports, OneRoundStumpAnswersItsClosedFormLeaves) {
  const RegressionEstimatorPtr estimator = newRegression();
  auto* stump = CSharp_new_Vexaro_Regression_DecisionTree_Estimator__SWIG_0();
  // One level means one split and two leaves, so the predictions below take just two values.
  CSharp_Vexaro_Regression_DecisionTree_Estimator_setMaxNumLevels(stump, 1);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_Boosting_Estimator_setBaseEstimator__SWIG_0(estimator.get(), stump),
      estimator.get());
  // Deleted before the fit on purpose: the estimator has to work from its own copy of the base.
  CSharp_delete_Vexaro_Regression_DecisionTree_Estimator(stump);
  CSharp_Vexaro_Regression_Boosting_Estimator_setNumWeakLearners(estimator.get(), 1);
  CSharp_Vexaro_Regression_Boosting_Estimator_setStepSize(estimator.get(), 0.5);
  const RegressionModelPtr model = fitLine(estimator.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_Boosting_Model_getNumWeakLearners(model.get()), 1);

  // From tests/bindings/csharp/reference/boosting-stump-reference.py: the
  // split after x = 2, leaves 1.6666666666666667 and 5.435714285714286
  // (single precision inside the engine).
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_Boosting_Model_predict(model.get(), &lineX()));
  expectNumbersNear(frameColumn(*predicted, L"predictions"),
                    {1.6666666666666667, 1.6666666666666667, 5.435714285714286, 5.435714285714286,
                     5.435714285714286, 5.435714285714286, 5.435714285714286, 5.435714285714286},
                    1e-5);
  const std::unique_ptr<DataFrameVector> round(
      CSharp_Vexaro_Regression_Boosting_Model_toDataFrameVector__SWIG_1(model.get(), 0));
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(round->size(), 1u);
  const Vector threshold = frameColumn((*round)[0], L"threshold");
  // A cut anywhere from just above 2 up to 3 parts the rows the same way. XGBoost sends values
  // below the threshold to the left, so 3.0 still puts x = 3 on the right, while 2.0 would move x
  // = 2 there.
  EXPECT_GT(threshold[0], 2.0);
  EXPECT_LE(threshold[0], 3.0);
  // Rounds count from 0, so after one round index 1 is out of range; this is the single exception
  // counted next.
  EXPECT_EQ(CSharp_Vexaro_Regression_Boosting_Model_toDataFrameVector__SWIG_1(model.get(), 1),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(BoostingExports, NeighboursBoostTheirResidualsAndALinearBaseFitsWeights) {
  const RegressionEstimatorPtr estimator = newRegression();
  Regression::KNearestNeighbors::Estimator neighbours;
  neighbours.setNumNeighbors(1);
  // The overload number picks the type of the base: 0 a decision tree, 1 nearest neighbours, 2 a
  // linear model.
  EXPECT_EQ(CSharp_Vexaro_Regression_Boosting_Estimator_setBaseEstimator__SWIG_1(estimator.get(),
                                                                                 &neighbours),
            estimator.get());
  const RegressionModelPtr boosted = fitLine(estimator.get());
  ASSERT_NE(boosted, nullptr);
  const std::unique_ptr<DataFrame> fitted(
      CSharp_Vexaro_Regression_Boosting_Model_predict(boosted.get(), &lineX()));
  // One neighbour answers each training row's own residual: the rounds
  // close the gap to the targets by the factor (1 - step) each.
  const Vector targets = frameColumn(lineY(), L"y");
  const Vector predictions = frameColumn(*fitted, L"predictions");
  // Rounds and step stay at the estimator's defaults here, which must shrink the gap below the
  // tolerance. For scale, a step of 0.5 leaves 0.5^30, about 9.3e-10 of the gap, after 30 rounds.
  for (std::size_t row = 0; row < targets.size(); ++row)
    EXPECT_NEAR(predictions[row], targets[row], 1e-9);
  // Checked halfway, so the one exception at the end can only come from the linear part.
  EXPECT_TRUE(reports().exceptions.empty());

  auto* line = CSharp_new_Vexaro_Regression_LinearModel_Estimator__SWIG_0();
  // The same estimator is used again; the linear base takes the place of the neighbours.
  CSharp_Vexaro_Regression_Boosting_Estimator_setBaseEstimator__SWIG_2(estimator.get(), line);
  CSharp_delete_Vexaro_Regression_LinearModel_Estimator(line);
  // The linear booster nears its solution step by step, hence many rounds at full step.
  CSharp_Vexaro_Regression_Boosting_Estimator_setNumWeakLearners(estimator.get(), 200);
  CSharp_Vexaro_Regression_Boosting_Estimator_setStepSize(estimator.get(), 1.0);
  const RegressionModelPtr model = fitLine(estimator.get());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrameVector> weights(
      CSharp_Vexaro_Regression_Boosting_Model_toDataFrameVector__SWIG_0(model.get()));
  // One table for 200 rounds: linear rounds add up into a single set of weights. For the same
  // reason the request for round 0 alone is refused below.
  ASSERT_EQ(weights->size(), 1u);
  // The linear booster approaches the least-squares slope 1.998809523809524
  // (21.00595238095238 - 19.007142857142856, the line's step from 9 to 10),
  // shrunk a little by its L2 penalty.
  EXPECT_NEAR(frameColumn((*weights)[0], L"weight")[0], 1.998809523809524, 0.05);
  EXPECT_EQ(CSharp_Vexaro_Regression_Boosting_Model_toDataFrameVector__SWIG_1(model.get(), 0),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(BoostingExports, TheLogisticMethodGivesTwoClassSharesAndRefusesMore) {
  const std::unique_ptr<CB::Estimator, void (*)(CB::Estimator*)> estimator(
      CSharp_new_Vexaro_Classification_Boosting_Estimator__SWIG_0(),
      CSharp_delete_Vexaro_Classification_Boosting_Estimator);
  // 5 is not a method the estimator accepts; this is the first of the two exceptions counted at
  // the end.
  EXPECT_EQ(CSharp_Vexaro_Classification_Boosting_Estimator_setMethod(estimator.get(), 5), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Classification_Boosting_Estimator_setMethod(
                estimator.get(), static_cast<int>(CB::MethodType::Logistic)),
            estimator.get());
  CSharp_Vexaro_Classification_Boosting_Estimator_setNumWeakLearners(estimator.get(), 20);
  DataFrame two;
  // The first four rows are "a" and the last four "b", so the class changes once along x; the
  // other target gives its last two rows a third class.
  two.append(DataFrameColumn(L"c", StringVector{L"a", L"a", L"a", L"a", L"b", L"b", L"b", L"b"}));
  DataFrame three;
  three.append(DataFrameColumn(L"c", StringVector{L"a", L"a", L"a", L"b", L"b", L"b", L"c", L"c"}));
  const std::unique_ptr<CB::Model, void (*)(CB::Model*)> model(
      CSharp_Vexaro_Classification_Boosting_Estimator_fit__SWIG_2(estimator.get(), &lineX(), &two),
      CSharp_delete_Vexaro_Classification_Boosting_Model);
  ASSERT_NE(model, nullptr);
  // The two probes lie at opposite ends of the line, one deep in each class, so the shares must
  // lean opposite ways.
  const DataFrame probe = numbers({{L"x", {1, 8}}});
  const std::unique_ptr<DataFrame> shares(
      CSharp_Vexaro_Classification_Boosting_Model_posteriorProbability(model.get(), &probe));
  const Vector a = frameColumn(*shares, L"a");
  const Vector b = frameColumn(*shares, L"b");
  for (std::size_t row = 0; row < 2; ++row) EXPECT_NEAR(a[row] + b[row], 1.0, 1e-6);
  EXPECT_GT(a[0], 0.5);
  EXPECT_GT(b[1], 0.5);
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_Boosting_Model_predict(model.get(), &probe));
  EXPECT_EQ((*predicted)(Util::all, std::size_t{0}).toStringVector(), (StringVector{L"a", L"b"}));
  // The logistic method separates two classes only, so the same estimator refuses the target with
  // three; this is the second exception.
  EXPECT_EQ(CSharp_Vexaro_Classification_Boosting_Estimator_fit__SWIG_2(estimator.get(), &lineX(),
                                                                        &three),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
}

}  // namespace boosting_exports
