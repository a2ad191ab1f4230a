#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClassificationEstimatorsExports.h"
#include "bindings/csharp/generated/ClassificationModelsExports.h"

#include <gtest/gtest.h>

#include <memory>

namespace classification_exports {

using namespace Vexaro;
using Estimator = Classification::LogisticModel::Estimator;
using Model = Classification::LogisticModel::Model;


// Two predictors and a yes/no target that no line separates. The expected
// values come from tests/bindings/csharp/reference/logistic-model-reference.py
// (SciPy's minimize on the negative log-likelihood, polished by Newton steps).
DataFrame features() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x1", Vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  frame.append(DataFrameColumn(L"x2", Vector{3, 1, 4, 1, 5, 9, 2, 6, 5, 3}));
  return frame;
}

DataFrameColumn target() {
  return DataFrameColumn(L"buys", StringVector{L"no", L"no", L"yes", L"no", L"no", L"yes", L"yes",
                                               L"no", L"yes", L"yes"});
}

using EstimatorPtr = std::unique_ptr<Estimator, void (*)(Estimator*)>;
using ModelPtr = std::unique_ptr<Model, void (*)(Model*)>;

EstimatorPtr newEstimator() {
  return EstimatorPtr(CSharp_new_Vexaro_Classification_LogisticModel_Estimator__SWIG_0(),
                      CSharp_delete_Vexaro_Classification_LogisticModel_Estimator);
}

ModelPtr fitted(const Estimator* estimator, const DataFrame& X, const DataFrameColumn& y) {
  return ModelPtr(
      CSharp_Vexaro_Classification_LogisticModel_Estimator_fit__SWIG_1(estimator, &X, &y),
      CSharp_delete_Vexaro_Classification_LogisticModel_Model);
}


class ClassificationExports : public RecordingCallbacks {};

TEST_F(ClassificationExports, LogisticFitAgreesWithSciPyMinimize) {
  const EstimatorPtr estimator = newEstimator();
  const DataFrame X = features();
  const ModelPtr model = fitted(estimator.get(), X, target());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> wald(
      CSharp_Vexaro_Classification_LogisticModel_Model_getDetailedCoefficients(model.get(), &X));
  expectNumbersNear(frameColumn(*wald, L"coefficient"),
                    {-2.757542605090956, 0.404750915635569, 0.129980036032418}, 1e-12);
  expectNumbersNear(frameColumn(*wald, L"standardError"),
                    {1.997974486760855, 0.307198610690226, 0.323079848996918}, 1e-12);
  expectNumbersNear(frameColumn(*wald, L"pValue"),
                    {0.167534592392377, 0.187652821435696, 0.68745183735005}, 1e-12);
  const std::unique_ptr<DataFrame> covariance(
      CSharp_Vexaro_Classification_LogisticModel_Model_getVarianceCovariance(model.get(), &X));
  EXPECT_NEAR(frameColumn(*covariance, L"x1")[2], -0.027806329898484, 1e-13);

  DataFrame data = X;
  data.append(target());
  const std::unique_ptr<DataFrame> summary(
      CSharp_Vexaro_Classification_LogisticModel_Model_getRegressionSummary(model.get(), &data));
  expectNumbersNear(frameColumn(*summary, L"value"),
                    {-5.3492715230780465, 10.698543046156093, 13.862943611198906,
                     16.698543046156093, 0.228263250128675, 10},
                    1e-10);
  EXPECT_EQ(*CSharp_Vexaro_Classification_LogisticModel_Model_getTargetColName(model.get()),
            WString(L"buys"));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationExports, SuccessClassAndPriorsShapeThePredictions) {
  const EstimatorPtr estimator = newEstimator();
  const WString no(L"no");
  EXPECT_EQ(
      CSharp_Vexaro_Classification_LogisticModel_Estimator_setSuccessClass(estimator.get(), &no),
      estimator.get());
  const DataFrame X = features();
  const ModelPtr model = fitted(estimator.get(), X, target());
  ASSERT_NE(model, nullptr);
  // "no" is the modelled event: every coefficient changes sign.
  const std::unique_ptr<DataFrame> coefficients(
      CSharp_Vexaro_Classification_LogisticModel_Model_getCoefficients(model.get()));
  expectNumbersNear(frameColumn(*coefficients, L"coefficient"),
                    {2.757542605090956, -0.404750915635569, -0.129980036032418}, 1e-12);

  // Equal priors where the training shares are equal leave the fit as it is.
  CSharp_Vexaro_Classification_LogisticModel_Estimator_setPriorProbMethod(estimator.get(), 1);
  const ModelPtr uniform = fitted(estimator.get(), X, target());
  const std::unique_ptr<DataFrame> same(
      CSharp_Vexaro_Classification_LogisticModel_Model_getCoefficients(uniform.get()));
  EXPECT_NEAR(frameColumn(*same, L"coefficient")[0], 2.757542605090956, 1e-12);
  // Custom priors move the intercept by the log of the prior odds.
  const WString yes(L"yes");
  CSharp_Vexaro_Classification_LogisticModel_Estimator_setPriorProbMethod(estimator.get(), 2);
  CSharp_Vexaro_Classification_LogisticModel_Estimator_setPriorProb(estimator.get(), &no, 0.8);
  CSharp_Vexaro_Classification_LogisticModel_Estimator_setPriorProb(estimator.get(), &yes, 0.2);
  const ModelPtr custom = fitted(estimator.get(), X, target());
  const std::unique_ptr<DataFrame> moved(
      CSharp_Vexaro_Classification_LogisticModel_Model_getCoefficients(custom.get()));
  EXPECT_NEAR(frameColumn(*moved, L"coefficient")[0], 2.757542605090956 + std::log(4.0), 1e-12);

  // The success probability is the threshold of the predictions.
  EXPECT_EQ(
      CSharp_Vexaro_Classification_LogisticModel_Model_setSuccessProbability(model.get(), 0.999),
      model.get());
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_LogisticModel_Model_predict(model.get(), &X));
  EXPECT_EQ((*predicted)(Util::all, std::size_t{0}).toStringVector(), StringVector(10, yes));
  EXPECT_EQ(
      CSharp_Vexaro_Classification_LogisticModel_Model_setSuccessProbability(model.get(), 1.5),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(ClassificationExports, ModelsAreBorrowedWhereReferencedAndCopiedDeep) {
  const EstimatorPtr estimator = newEstimator();
  const DataFrame X = features();
  const ModelPtr model = fitted(estimator.get(), X, target());
  const StringVector* names =
      CSharp_Vexaro_Classification_LogisticModel_Model_getColNames(model.get());
  EXPECT_EQ(names, CSharp_Vexaro_Classification_LogisticModel_Model_getColNames(model.get()));
  const ModelPtr copy(CSharp_new_Vexaro_Classification_LogisticModel_Model__SWIG_0(model.get()),
                      CSharp_delete_Vexaro_Classification_LogisticModel_Model);
  const WString no(L"no");
  CSharp_Vexaro_Classification_LogisticModel_Model_setSuccessClass(copy.get(), &no);
  EXPECT_EQ(*CSharp_Vexaro_Classification_LogisticModel_Model_getSuccessClass(model.get()),
            WString(L"yes"));
  EXPECT_NE(CSharp_Vexaro_Classification_LogisticModel_Model_getColNames(copy.get()), names);
}

TEST_F(ClassificationExports, BadInputAndNullsAreReported) {
  const EstimatorPtr estimator = newEstimator();
  const DataFrame X = features();
  EXPECT_EQ(CSharp_Vexaro_Classification_LogisticModel_Estimator_fit__SWIG_1(estimator.get(),
                                                                             nullptr, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
  const DataFrameColumn oneClass(L"buys", StringVector(10, WString(L"yes")));
  const DataFrameColumn separated(L"buys", StringVector{L"no", L"no", L"no", L"no", L"no", L"yes",
                                                        L"yes", L"yes", L"yes", L"yes"});
  const DataFrameColumn shortTarget(L"buys", StringVector{L"no", L"yes"});
  for (const DataFrameColumn* y : {&oneClass, &separated, &shortTarget}) {
    forgetReports();
    EXPECT_EQ(fitted(estimator.get(), X, *y), nullptr);
    EXPECT_EQ(reports().exceptions.size(), 1u);
  }
  forgetReports();
  EXPECT_EQ(
      CSharp_Vexaro_Classification_LogisticModel_Estimator_setPriorProbMethod(estimator.get(), 7),
      nullptr);
  EXPECT_EQ(
      CSharp_Vexaro_Classification_LogisticModel_Estimator_setNumIterations(estimator.get(), 0),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  EXPECT_EQ(
      CSharp_Vexaro_Classification_LogisticModel_Estimator_getPriorProbMethod(estimator.get()), 0);
}

}  // namespace classification_exports
