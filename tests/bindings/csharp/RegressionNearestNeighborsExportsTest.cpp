/*
 * Calls the exported C functions of the nearest-neighbours regression binding directly and checks
 * what comes back over that boundary. The tests share one small set of frames: ten training rows,
 * ten target values and four query points. An estimator is created and configured first, a model
 * is fitted from it, and predictions, searches and documents are then read from the model. Refused
 * calls give a null result plus an entry in the reports kept by the RecordingCallbacks base.
 * Estimators and models go back through their exported delete functions, while returned frames and
 * texts are released with plain delete.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/RegressionNearestNeighborsExports.h"

#include "platform/vexarosdk/Scaler.h"

#include <gtest/gtest.h>

#include <memory>

namespace regression_nearest_neighbors {

using namespace Vexaro;
using Estimator = Regression::KNearestNeighbors::Estimator;
using Model = Regression::KNearestNeighbors::Model;
using EstimatorPtr = std::unique_ptr<Estimator, void (*)(Estimator*)>;
using ModelPtr = std::unique_ptr<Model, void (*)(Model*)>;

// The fixture of tests/platform/vexarosdk/reference/knn-regression-reference.py
// (scikit-learn's KNeighborsRegressor gives the expected values).
const DataFrame& features() {
  // A function-local static is built on the first call and keeps one address, so &features() can
  // be handed to an export without the frame dying too early.
  static const DataFrame frame =
      numbers({{L"a", {1.0, 2.5, 3.0, 4.2, 5.1, 6.0, 7.3, 8.1, 2.2, 9.0}},
               {L"b", {2.0, 1.0, 4.5, 3.3, 0.7, 5.2, 2.9, 6.4, 6.1, 1.8}}});
  return frame;
}

const DataFrame& target() {
  static const DataFrame frame =
      numbers({{L"t", {3.2, 4.1, 7.9, 6.5, 5.0, 10.4, 8.8, 12.6, 8.1, 9.7}}});
  return frame;
}

const DataFrame& queries() {
  // The third point, (3.0, 4.5), is also the third training row, so its distance to that row is
  // zero, the edge case of distance weighting.
  static const DataFrame frame =
      numbers({{L"a", {2.2, 5.0, 3.0, 7.0}}, {L"b", {3.1, 1.0, 4.5, 4.0}}});
  return frame;
}

EstimatorPtr newEstimator(int k) {
  // The deleter is a plain function pointer, so it has to be passed along with each raw pointer;
  // the unique_ptr type alone does not say which function to call.
  EstimatorPtr estimator(CSharp_new_Vexaro_Regression_KNearestNeighbors_Estimator__SWIG_0(),
                         CSharp_delete_Vexaro_Regression_KNearestNeighbors_Estimator);
  // The setter answers with the estimator it was given, or with null for a refused value such as
  // 0, so k must be at least 1 here.
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), k),
      estimator.get());
  return estimator;
}

// Holds null when the fit is refused, in which case unique_ptr does not run the deleter. The
// estimator is taken as const, so the same one can be fitted again later.
ModelPtr fitted(const Estimator* estimator) {
  return ModelPtr(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_fit__SWIG_2(
                      estimator, &features(), &target()),
                  CSharp_delete_Vexaro_Regression_KNearestNeighbors_Model);
}

class RegressionNearestNeighbors : public RecordingCallbacks {};

TEST_F(RegressionNearestNeighbors, FitsAndPredictsAsScikitLearn) {
  const EstimatorPtr estimator = newEstimator(3);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setWeightingScheme(estimator.get(), 1),
      estimator.get());
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getWeightingScheme(estimator.get()), 1);
  const ModelPtr model = fitted(estimator.get());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_predict(model.get(), &queries()));
  ASSERT_NE(predicted, nullptr);
  // Scheme 1 weighs each neighbour by the inverse of its distance. For the query (2.2, 3.1) the
  // three nearest rows lie at about 1.612, 1.628 and 2.010 with targets 7.9, 3.2 and 6.5, which
  // gives 10.10 / 1.732 = 5.83. The third query sits on a training row, where 1 / 0 has no value,
  // and the prediction is that row's own target, 7.9.
  expectNumbersNear(frameColumn(*predicted, L"predictions"),
                    {5.830866521580042, 5.064430098740522, 7.9, 10.099378919153526}, 1e-13);
  // The column form fits the same model.
  const DataFrameColumn y = target()(Util::all, std::size_t{0});
  const ModelPtr sameModel(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_fit__SWIG_1(
                               estimator.get(), &features(), &y),
                           CSharp_delete_Vexaro_Regression_KNearestNeighbors_Model);
  const std::unique_ptr<WString> json(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_toJSON__SWIG_1(model.get()));
  const std::unique_ptr<WString> sameJson(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_toJSON__SWIG_1(sameModel.get()));
  // Equal texts show that a target passed as a column leads to the same fit as one passed as a
  // one-column frame.
  EXPECT_EQ(*json, *sameJson);
  // Column names are borrowed: the same pointer each time.
  const StringVector* names =
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_getColNames(model.get());
  EXPECT_EQ(names, CSharp_Vexaro_Regression_KNearestNeighbors_Model_getColNames(model.get()));
  EXPECT_EQ(*names, (StringVector{L"a", L"b"}));
  EXPECT_TRUE(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_getIndexColNames(model.get())->empty());
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_iToPMML__SWIG_1(model.get()));
  ASSERT_NE(pmml, nullptr);
  // The scheme was set on the estimator, so finding it in the model's PMML shows that the fit
  // carried it over.
  EXPECT_NE(pmml->find(L"continuousScoringMethod=\"weightedAverage\""), WString::npos);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(RegressionNearestNeighbors, SearchChangesTheModelItIsCalledOn) {
  const EstimatorPtr estimator = newEstimator(5);
  const ModelPtr model = fitted(estimator.get());
  // Copied before any search, so that the later check on the first model can show that the two do
  // not share a neighbour count.
  const ModelPtr copy(CSharp_new_Vexaro_Regression_KNearestNeighbors_Model__SWIG_0(model.get()),
                      CSharp_delete_Vexaro_Regression_KNearestNeighbors_Model);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_0(copy.get()),
            copy.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_getNumNeighbors(copy.get()), 1);
  const std::unique_ptr<DataFrame> log(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_getSearchLog(copy.get()));
  // One error for each k from 1 to 5, the count the model was fitted with. Each training row is
  // predicted from the other nine: at k = 1 the squared errors add up to 17.69 over ten rows,
  // hence 1.769. That is the smallest of the five, so the search settles on one neighbour.
  expectNumbersNear(
      frameColumn(*log, L"meanSquaredError"),
      {1.768999999999999, 3.5247499999999983, 2.6278888888888874, 3.876062499999999, 4.07024},
      1e-12);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_getNumNeighbors(model.get()), 5);
  const std::unique_ptr<DataFrameVector> frames(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_toDataFrameVector(copy.get()));
  ASSERT_EQ(frames->size(), 1u);
  EXPECT_EQ((*frames)[0].getNumRows(), 5u);

  const DataFrame truth = numbers({{L"t", {5.9, 5.2, 7.5, 10.6}}});
  // This search scores k on the given points instead of the training rows. The plain means of the
  // three nearest targets are about 5.867, 5.2, 7.5 and 10.6, nearly equal to the truth column, so
  // k = 3 wins.
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_2(model.get(),
                                                                             &queries(), &truth),
            model.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_getNumNeighbors(model.get()), 3);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(RegressionNearestNeighbors, SettingsCrossAsTheirValues) {
  const EstimatorPtr estimator = newEstimator(2);
  // Flags cross as integers and are reduced to 0 or 1, so 5 is read back as 1.
  CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setIncludeTies(estimator.get(), 5);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getIncludeTies(estimator.get()),
            1u);
  CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setStable(estimator.get(), 0);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getStable(estimator.get()), 0u);
  const Vector weights(10, 2.0);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setWeights(estimator.get(), &weights),
      estimator.get());
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getWeights(estimator.get())->size(),
      10u);
  const std::unique_ptr<WString> settings(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_toKelvo(estimator.get()));
  const EstimatorPtr copy(
      CSharp_new_Vexaro_Regression_KNearestNeighbors_Estimator__SWIG_1(estimator.get()),
      CSharp_delete_Vexaro_Regression_KNearestNeighbors_Estimator);
  // The settings text and the copy must both be taken before this reset, which puts the neighbour
  // count back to its default of 5. Loading the text then restores 2, while the copy keeps its own
  // settings throughout.
  CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_reset(estimator.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getNumNeighbors(estimator.get()),
            5);
  CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_fromKelvoString(estimator.get(),
                                                                       settings.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getNumNeighbors(estimator.get()),
            2);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_getIncludeTies(copy.get()), 1u);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_isValid__SWIG_0(estimator.get()),
            1u);
  const DataFrameColumn y = target()(Util::all, std::size_t{0});
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_isValid__SWIG_1(estimator.get(),
                                                                                 &features(), &y),
            1u);
  const std::unique_ptr<DataFrame> frame(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_toDataFrame(estimator.get()));
  EXPECT_EQ(frame->getNumCols(), 2u);

  const ModelPtr model = fitted(estimator.get());
  // These setters act on the fitted model and not on the estimator it came from, so the model's
  // own settings text must show the new scheme.
  CSharp_Vexaro_Regression_KNearestNeighbors_Model_setIncludeTies(model.get(), 0);
  CSharp_Vexaro_Regression_KNearestNeighbors_Model_setStable(model.get(), 1);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_setWeightingScheme(model.get(), 1),
            model.get());
  const std::unique_ptr<WString> modelSettings(
      CSharp_Vexaro_Regression_KNearestNeighbors_Model_toKelvo(model.get()));
  EXPECT_NE(modelSettings->find(L"\"weightingScheme\":1"), WString::npos);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(RegressionNearestNeighbors, BadInputIsReported) {
  // With ten training rows, 11 neighbours can be set on the estimator but not fitted: the upper
  // limit depends on the data, so it is fit that refuses.
  const EstimatorPtr estimator = newEstimator(11);
  EXPECT_EQ(fitted(estimator.get()), nullptr);  // k above the rows
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), 0),
      nullptr);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setWeightingScheme(estimator.get(), 7),
      nullptr);
  CSharp_Vexaro_Regression_KNearestNeighbors_Estimator_setNumNeighbors(estimator.get(), 3);
  const ModelPtr model = fitted(estimator.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_setNumNeighbors(model.get(), 11),
            nullptr);
  const DataFrame empty;
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_predict(model.get(), &empty), nullptr);
  // One report for each refused call so far: the fit with 11, the count 0, the scheme 7, the
  // model's count 11 and the empty frame. None of them is filed as a null argument.
  EXPECT_EQ(reports().exceptions.size(), 5u);
  EXPECT_TRUE(reports().argumentNull.empty());

  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_kSearch__SWIG_1(model.get(),
                                                                             &queries(), nullptr),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_predict(model.get(), nullptr),
            nullptr);
  EXPECT_EQ(CSharp_new_Vexaro_Regression_KNearestNeighbors_Model__SWIG_0(nullptr), nullptr);
  CSharp_Vexaro_Regression_KNearestNeighbors_Model_iToPMML__SWIG_4(model.get(), nullptr, nullptr);
  // Null arguments go to a list of their own, by parameter type and in call order. Four calls give
  // four entries although the last one passes two nulls, so a call reports a single null.
  EXPECT_EQ(
      reports().argumentNull,
      (std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null",
                                "Vexaro::DataFrame const & type is null",
                                "Vexaro::Regression::KNearestNeighbors::Model const & type is null",
                                "Vexaro::WString const & type is null"}));
  // Neither the refused count of 11 nor the refused search has changed the model.
  EXPECT_EQ(CSharp_Vexaro_Regression_KNearestNeighbors_Model_getNumNeighbors(model.get()), 3);
}

}  // namespace regression_nearest_neighbors
