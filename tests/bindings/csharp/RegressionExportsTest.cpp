/*
 * Tests the linear regression and bagging exports of the C# binding, from fitting through
 * statistics, copying, PMML output and error reporting. Estimators and models come back as raw
 * pointers and go straight into owning pointers whose deleters call the matching delete exports.
 * Numeric results are compared with reference values under tolerances chosen per statistic. Error
 * tests pair a null or zero result with the recorded messages, clearing the record between cases
 * so that each comparison sees one call's reports.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/RegressionEstimatorsExports.h"
#include "bindings/csharp/generated/RegressionModelsExports.h"
#include "platform/vexarosdk/Scaler.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace regression_exports {

using namespace Vexaro;
using Estimator = Regression::LinearModel::Estimator;
using Model = Regression::LinearModel::Model;


// The expected statistics come from tests/bindings/csharp/reference/
// linear-model-reference.py (NumPy and SciPy) on the same fixtures.
constexpr double kTight = 1e-12;

// The line's predictor and target in one frame, as the row diagnostics
// take them.
DataFrame lineData() {
  // Works on a copy, so appending the target does not alter the shared predictor frame.
  DataFrame frame = lineX();
  frame.append(lineY()(Util::all, std::size_t{0}));
  return frame;
}

// Frees through the export, the way a managed caller would. Being a stateless type, it lets an
// owning pointer be built from the raw pointer alone, without passing a function each time.
struct EstimatorDelete {
  void operator()(Estimator* estimator) const {
    CSharp_delete_Vexaro_Regression_LinearModel_Estimator(estimator);
  }
};
struct ModelDelete {
  void operator()(Model* model) const { CSharp_delete_Vexaro_Regression_LinearModel_Model(model); }
};
using EstimatorPtr = std::unique_ptr<Estimator, EstimatorDelete>;
using ModelPtr = std::unique_ptr<Model, ModelDelete>;

EstimatorPtr newEstimator() {
  return EstimatorPtr(CSharp_new_Vexaro_Regression_LinearModel_Estimator__SWIG_0());
}

// Each call fits anew and gives the caller a separate model to own. A failed fit comes back as an
// empty pointer.
ModelPtr lineModel(const Estimator* estimator) {
  return ModelPtr(
      CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_2(estimator, &lineX(), &lineY()));
}


class RegressionExports : public RecordingCallbacks {};

TEST_F(RegressionExports, LinearModelStatisticsAgreeWithNumPyAndSciPy) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = lineModel(estimator.get());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> detail(
      CSharp_Vexaro_Regression_LinearModel_Model_getDetailedCoefficients(model.get()));
  // The rows are the intercept, then the slope of x. Together they give the prediction tested
  // further down: 1.017857 + 9 * 1.998810 = 19.007143.
  expectNumbersNear(frameColumn(*detail, L"coefficient"), {1.017857142857143, 1.998809523809523},
                    kTight);
  expectNumbersNear(frameColumn(*detail, L"standardError"), {0.138179879643608, 0.0273636936635861},
                    kTight);
  // Each t statistic is a coefficient divided by its standard error, for example 1.017857 /
  // 0.138180 = 7.36617. Dividing by a small number enlarges rounding differences, so the tolerance
  // is wider here.
  expectNumbersNear(frameColumn(*detail, L"tStatistic"), {7.366174767863389, 73.04604226254045},
                    1e-9);
  // The tolerance is absolute and the second value is about 4.4e-10, so it has to be far below
  // that for the comparison to mean anything.
  expectNumbersNear(frameColumn(*detail, L"pValue"), {3.207211939548137e-04, 4.430394329568291e-10},
                    1e-15);

  const std::unique_ptr<DataFrame> anova(
      CSharp_Vexaro_Regression_LinearModel_Model_getANOVA(model.get()));
  // With a single predictor, F is the square of the slope's t statistic: 73.04604 squared is
  // 5335.724. Its p-value therefore matches the slope's as well.
  EXPECT_NEAR(frameColumn(*anova, L"F")[0], 5335.72429022085, 1e-8);
  EXPECT_NEAR(frameColumn(*anova, L"pValue")[0], 4.4303943295682756e-10, 1e-17);

  const DataFrame data = lineData();
  const std::unique_ptr<DataFrame> influence(
      CSharp_Vexaro_Regression_LinearModel_Model_getInfluenceDiagnostics(model.get(), &data));
  const Vector leverage = frameColumn(*influence, L"leverage");
  // For the first of eight evenly spaced points, leverage is 1/8 + 3.5^2 / 42 = 5/12.
  EXPECT_NEAR(leverage[0], 5.0 / 12.0, kTight);
  expectNumbersNear(frameColumn(*influence, L"studentizedResidual"),
                    {0.615263273647197, -0.764130981982314, 1.155476307497638, -1.288999036818089,
                     0.532882283377347, -0.066662094663282, -1.386464462153456, 1.415105529388586},
                    1e-11);
  // These follow from the studentized residuals r with 8 records and 2 coefficients: r * sqrt(5 /
  // (6 - r^2)). The first is 0.615263 * sqrt(5 / 5.621451) = 0.580259.
  expectNumbersNear(frameColumn(*influence, L"deletedStudentizedResidual"),
                    {0.580258853185669, -0.734191444908088, 1.196261331895216, -1.38378532593222,
                     0.498389389895782, -0.060876436207586, -1.535271687603813, 1.582635412369236},
                    1e-11);
  // Cook's distance combines residual and leverage h as r^2 / 2 * h / (1 - h). For the first
  // record that is 0.378549 / 2 * (5/12) / (7/12) = 0.135196.
  expectNumbersNear(
      frameColumn(*influence, L"cooksDistance"),
      {1.351960342496664e-01, 1.100787838145973e-01, 1.451223366509106e-01, 1.251829019595724e-01,
       2.139451237884939e-02, 4.830255287930873e-04, 3.623977476289580e-01, 7.151870211807678e-01},
      1e-12);

  const DataFrame next = numbers({{L"x", {9, 10}}});
  const std::unique_ptr<DataFrame> intervals(
      CSharp_Vexaro_Regression_LinearModel_Model_getTrainingIntervals(model.get(), &next));
  expectNumbersNear(frameColumn(*intervals, L"predicted"), {19.007142857142856, 21.00595238095238},
                    kTight);
  // SciPy's own t.ppf gives [18.4570386958189, 19.5572470184668] at 9: its
  // quantile is off by about 1e-9 (see the reference script).
  expectNumbersNear(frameColumn(*intervals, L"predictionLower"),
                    {18.45703869528981, 20.416506556610212}, 1e-11);
  expectNumbersNear(frameColumn(*intervals, L"predictionUpper"),
                    {19.557247018995888, 21.595398205294533}, 1e-11);
  // The confidence band concerns the mean response and leaves out the scatter of a single record,
  // so it lies inside the prediction band: at 9 its lower end is 18.669 against 18.457.
  expectNumbersNear(frameColumn(*intervals, L"confidenceLower"),
                    {18.66902887205312, 20.607012714010573}, 1e-11);
  // SciPy's own figures are compared as well, with a tolerance wide enough for the quantile
  // difference described above.
  EXPECT_NEAR(frameColumn(*intervals, L"predictionLower")[0], 18.4570386958189, 1e-9);
  EXPECT_NEAR(frameColumn(*intervals, L"predictionUpper")[0], 19.5572470184668, 1e-9);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(RegressionExports, TwoPredictorsGiveTheirVarianceInflation) {
  const DataFrame X = numbers({{L"a", {1, 2, 3, 4, 5, 6, 7, 8}}, {L"b", {2, 1, 4, 3, 6, 5, 8, 9}}});
  const DataFrame Y = numbers({{L"y", {4.0, 4.5, 9.1, 9.0, 14.2, 13.8, 19.5, 21.9}}});
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model(
      CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_2(estimator.get(), &X, &Y));
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> detail(
      CSharp_Vexaro_Regression_LinearModel_Model_getDetailedCoefficients(model.get()));
  expectNumbersNear(frameColumn(*detail, L"standardError"),
                    {0.224533349223439, 0.122650938011724, 0.106696218513041}, kTight);
  const std::unique_ptr<DataFrame> vif(
      CSharp_Vexaro_Regression_LinearModel_Model_getMulticollinearityDiagnostics(model.get(), &X));
  // With two predictors both factors equal 1 / (1 - r^2), r being their correlation. Here r^2 =
  // 45^2 / (42 * 55.5) = 0.868726, which gives 7.617647 for each.
  expectNumbersNear(frameColumn(*vif, L"VIF"), {7.617647058823532, 7.617647058823532}, 1e-11);
  const std::unique_ptr<DataFrame> covariance(
      CSharp_Vexaro_Regression_LinearModel_Model_getVarianceCovariance(model.get()));
  // Row 0 belongs to the intercept, so row 1 of column a is the diagonal entry for a: its
  // variance, the square of the standard error checked above.
  EXPECT_NEAR(frameColumn(*covariance, L"a")[1], 0.122650938011724 * 0.122650938011724, kTight);
  const std::unique_ptr<DataFrame> intervals(
      CSharp_Vexaro_Regression_LinearModel_Model_getNewIntervals(model.get(), &X, &Y));
  // The actual value is passed through without arithmetic, so exact equality is expected.
  EXPECT_EQ(frameColumn(*intervals, L"actual")[7], 21.9);
}

TEST_F(RegressionExports, SettersReturnTheEstimatorAndKeepTheirValues) {
  const EstimatorPtr estimator = newEstimator();
  // Any nonzero flag is taken as true and reads back as 1. Returning the same pointer is what
  // shows that a setter succeeded; a refused one returns null.
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_setFitIntercept(estimator.get(), 2),
            estimator.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_getFitIntercept(estimator.get()), 1u);
  const Vector weights{1, 1, 1, 1, 1, 1, 1, 2};
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_setWeights(estimator.get(), &weights),
            estimator.get());
  // Turned off so that the intercept setting, like the weights, differs from what a new or reset
  // estimator holds. Otherwise a copy that lost it would go unnoticed.
  CSharp_Vexaro_Regression_LinearModel_Estimator_setFitIntercept(estimator.get(), 0);

  // A copy keeps every setting, through the copy constructor and through
  // the estimator's model-language text.
  const EstimatorPtr copy(
      CSharp_new_Vexaro_Regression_LinearModel_Estimator__SWIG_1(estimator.get()));
  EXPECT_EQ(*CSharp_Vexaro_Regression_LinearModel_Estimator_getWeights(copy.get()), weights);
  const std::unique_ptr<WString> text(
      CSharp_Vexaro_Regression_LinearModel_Estimator_toKelvo(estimator.get()));
  // Starts from default settings, so whatever is found in it afterwards came from the text.
  const EstimatorPtr read = newEstimator();
  CSharp_Vexaro_Regression_LinearModel_Estimator_fromKelvoString(read.get(), text.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_getFitIntercept(read.get()), 0u);
  EXPECT_EQ(*CSharp_Vexaro_Regression_LinearModel_Estimator_getWeights(read.get()), weights);

  // The weights are used: the weighted fit without intercept solves
  // sum w x y / sum w x^2.
  const ModelPtr model = lineModel(read.get());
  const std::unique_ptr<DataFrame> coefficients(
      CSharp_Vexaro_Regression_LinearModel_Model_getCoefficients(model.get()));
  double xy = 0.0, xx = 0.0;
  const Vector x = frameColumn(lineX(), L"x");
  const Vector y = frameColumn(lineY(), L"y");
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The weight of 2 makes the last record count twice in both sums, so a fit that ignored the
    // weights would give a different slope.
    xy += weights[i] * x[i] * y[i];
    xx += weights[i] * x[i] * x[i];
  }
  // One expected number means one row: without an intercept, the slope is the sole coefficient.
  expectNumbersNear(frameColumn(*coefficients, L"coefficient"), {xy / xx}, kTight);

  CSharp_Vexaro_Regression_LinearModel_Estimator_reset(read.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_getFitIntercept(read.get()), 1u);
  EXPECT_TRUE(CSharp_Vexaro_Regression_LinearModel_Estimator_getWeights(read.get())->empty());
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(RegressionExports, FitsAreDistinctModelsThatOutliveTheirEstimator) {
  EstimatorPtr estimator = newEstimator();
  ModelPtr first = lineModel(estimator.get());
  const ModelPtr second = lineModel(estimator.get());
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  // The estimator and the first model are destroyed before the second is used, so a model that
  // still referred to either would fail here.
  estimator.reset();
  first.reset();
  const DataFrame next = numbers({{L"x", {9, 10}}});
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_LinearModel_Model_predict(second.get(), &next));
  ASSERT_NE(predicted, nullptr);
  expectNumbersNear(frameColumn(*predicted, L"predictions"),
                    {19.007142857142856, 21.00595238095238}, kTight);

  // A copy is deep: renaming it leaves the original.
  const ModelPtr copy(CSharp_new_Vexaro_Regression_LinearModel_Model__SWIG_0(second.get()));
  const WString name(L"renamed");
  // The setter returns the copy itself. Comparing both names afterwards shows that the change
  // stayed in the copy.
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Model_setName(copy.get(), &name), copy.get());
  EXPECT_EQ(*CSharp_Vexaro_Regression_LinearModel_Model_getName(copy.get()), name);
  EXPECT_NE(*CSharp_Vexaro_Regression_LinearModel_Model_getName(second.get()), name);
}

TEST_F(RegressionExports, ColumnNamesAreBorrowedFromTheModel) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = lineModel(estimator.get());
  // Held as a plain pointer because the model owns the vector: it must not be deleted, and it is
  // used here while the model is alive. Two calls give the same address, so no new vector is made
  // per call.
  const StringVector* names = CSharp_Vexaro_Regression_LinearModel_Model_getColNames(model.get());
  EXPECT_EQ(names, CSharp_Vexaro_Regression_LinearModel_Model_getColNames(model.get()));
  EXPECT_EQ(*names, StringVector{L"x"});
}

TEST_F(RegressionExports, NullArgumentsAreReportedOnceInArgumentOrder) {
  const EstimatorPtr estimator = newEstimator();
  const DataFrame& X = lineX();
  const DataFrameColumn& y = lineY()(Util::all, std::size_t{0});
  struct Case {
    const DataFrame* X;
    const DataFrameColumn* y;
    const char* text;
  };
  // The third case has both arguments null and expects the message for X alone, which fixes the
  // order of the checks and shows that the first failure ends them.
  for (const Case& c : {Case{nullptr, &y, "Vexaro::DataFrame const & type is null"},
                        Case{&X, nullptr, "Vexaro::DataFrameColumn const & type is null"},
                        Case{nullptr, nullptr, "Vexaro::DataFrame const & type is null"}}) {
    forgetReports();
    EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_1(estimator.get(), c.X, c.y),
              nullptr);
    EXPECT_EQ(reports().argumentNull, std::vector<std::string>{c.text});
  }
  forgetReports();
  EXPECT_EQ(CSharp_new_Vexaro_Regression_LinearModel_Model__SWIG_0(nullptr), nullptr);
  EXPECT_EQ(
      reports().argumentNull,
      std::vector<std::string>{"Vexaro::Regression::LinearModel::Model const & type is null"});

  const ModelPtr model = lineModel(estimator.get());
  // Clears the messages of the earlier cases, since the comparison below is with the complete
  // list.
  forgetReports();
  EXPECT_EQ(
      CSharp_Vexaro_Regression_LinearModel_Model_getDetailedResiduals(model.get(), &X, nullptr),
      nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
}

TEST_F(RegressionExports, PmmlFileFormsCheckThePathBeforeTheScaler) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = lineModel(estimator.get());
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "regression-exports-test.pmml";
  // A file left by an earlier run would make the existence checks below meaningless.
  std::filesystem::remove(file);
  const WString path(file.wstring());

  CSharp_Vexaro_Regression_LinearModel_Model_iToPMML__SWIG_4(model.get(), nullptr, nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  forgetReports();
  // The path is now valid and the scaler is null. The refusal has to come before the file is
  // opened, so no file may appear.
  CSharp_Vexaro_Regression_LinearModel_Model_iToPMML__SWIG_4(model.get(), &path, nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::Scaler::Model const & type is null"});
  EXPECT_FALSE(std::filesystem::exists(file));

  // With a scaler, its rescaling comes first and the model reads the
  // rescaled field.
  const Scaler::Model scaler(StringVector{L"x"}, L"standardize", {4.5}, {2.0});
  // The file form is checked for creating its file; the content is examined through the string
  // form below, which takes the same model and scaler.
  CSharp_Vexaro_Regression_LinearModel_Model_iToPMML__SWIG_4(model.get(), &path, &scaler);
  ASSERT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Regression_LinearModel_Model_iToPMML__SWIG_2(model.get(), &scaler));
  ASSERT_NE(pmml, nullptr);
  // Positions in the text are compared, as the rescaled field has to be defined before the
  // predictor that refers to it.
  const std::size_t norm = pmml->find(L"<NormContinuous field=\"x\">");
  const std::size_t predictor = pmml->find(L"<NumericPredictor name=\"normalized(x)\"");
  EXPECT_NE(norm, WString::npos);
  EXPECT_NE(predictor, WString::npos);
  EXPECT_LT(norm, predictor);
  // The scaler subtracts 4.5 and divides by 2, so an input of 6.5 maps to (6.5 - 4.5) / 2 = 1.
  EXPECT_NE(pmml->find(L"<LinearNorm orig=\"6.5\" norm=\"1\"/>"), WString::npos);
}

TEST_F(RegressionExports, BadTrainingDataFailsThroughTheExceptionCallback) {
  const EstimatorPtr estimator = newEstimator();
  // Column b is twice column a, so the two coefficients cannot be told apart and the fit has no
  // unique solution.
  const DataFrame collinear = numbers({{L"a", {1, 2, 3, 4}}, {L"b", {2, 4, 6, 8}}});
  const DataFrame four = numbers({{L"y", {1, 2, 3, 5}}});
  const DataFrame withNaN = numbers({{L"a", {1, 2, std::nan(""), 4}}});
  const DataFrame three = numbers({{L"y", {1, 2, 3}}});
  struct Case {
    const DataFrame* X;
    const DataFrame* Y;
  };
  // In order: collinear predictors, a NaN among the predictors, and two targets whose row counts
  // do not match the predictor's eight. Each must give a null model and exactly one report.
  for (const Case& c : {Case{&collinear, &four}, Case{&withNaN, &four}, Case{&lineX(), &three},
                        Case{&lineX(), &collinear /* 4 rows for 8 */}}) {
    forgetReports();
    EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_2(estimator.get(), c.X, c.Y),
              nullptr);
    EXPECT_EQ(reports().exceptions.size(), 1u);
  }
  forgetReports();
  const DataFrame empty;
  EXPECT_EQ(
      CSharp_Vexaro_Regression_LinearModel_Estimator_fit__SWIG_2(estimator.get(), &empty, &empty),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // Validation answers 0 for the same collinear data that makes the fit raise an exception.
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_isValid__SWIG_1(
                estimator.get(), &collinear, &four(Util::all, std::size_t{0})),
            0u);
  const Vector negative{1, -1};
  forgetReports();
  // One negative entry is enough for the whole vector to be refused.
  EXPECT_EQ(CSharp_Vexaro_Regression_LinearModel_Estimator_setWeights(estimator.get(), &negative),
            nullptr);
  EXPECT_EQ(reports().exceptions,
            std::vector<std::string>{"Row weights must be positive and finite."});
}

TEST_F(RegressionExports, BaggingCopiesItsBaseEstimator) {
  using Bagging = Regression::Bagging::Estimator;
  const std::unique_ptr<Bagging, void (*)(Bagging*)> bagging(
      CSharp_new_Vexaro_Regression_Bagging_Estimator__SWIG_0(),
      CSharp_delete_Vexaro_Regression_Bagging_Estimator);
  // The overloads differ in the type of base estimator they take, and the message names the type
  // this one expects.
  EXPECT_EQ(
      CSharp_Vexaro_Regression_Bagging_Estimator_setBaseEstimator__SWIG_1(bagging.get(), nullptr),
      nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{
                "Vexaro::Regression::KNearestNeighbors::Estimator const & type is null"});

  // The base is freed before the fit: the bagging keeps its own copy.
  EstimatorPtr base = newEstimator();
  // Switching the intercept off marks this base: learners built from a default linear estimator
  // would have two coefficients, not one.
  CSharp_Vexaro_Regression_LinearModel_Estimator_setFitIntercept(base.get(), 0);
  EXPECT_EQ(CSharp_Vexaro_Regression_Bagging_Estimator_setBaseEstimator__SWIG_2(bagging.get(),
                                                                                base.get()),
            bagging.get());
  base.reset();
  EXPECT_EQ(CSharp_Vexaro_Regression_Bagging_Estimator_setNumWeakLearners(bagging.get(), 3),
            bagging.get());
  CSharp_Vexaro_Regression_Bagging_Estimator_setBootstrapSeed(bagging.get(), 7);

  using BaggedModel = Regression::Bagging::Model;
  // Fits again from the same estimator on each call, so differences between two results could come
  // only from the sampling.
  const auto fit = [&] {
    return std::unique_ptr<BaggedModel, void (*)(BaggedModel*)>(
        CSharp_Vexaro_Regression_Bagging_Estimator_fit__SWIG_2(bagging.get(), &lineX(), &lineY()),
        CSharp_delete_Vexaro_Regression_Bagging_Model);
  };
  const auto first = fit();
  const auto second = fit();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_Bagging_Model_getNumWeakLearners(first.get()), 3);
  // Every learner is a line through the origin, as the base was set, and
  // the same seed draws the same samples.
  for (int learner = 0; learner < 3; ++learner) {
    const std::unique_ptr<DataFrameVector> mine(
        CSharp_Vexaro_Regression_Bagging_Model_toDataFrameVector__SWIG_1(first.get(), learner));
    const std::unique_ptr<DataFrameVector> again(
        CSharp_Vexaro_Regression_Bagging_Model_toDataFrameVector__SWIG_1(second.get(), learner));
    // The frame count is asserted before element 0 is read. One row in that frame means a slope
    // without an intercept.
    ASSERT_EQ(mine->size(), 1u);
    EXPECT_EQ((*mine)[0].getNumRows(), 1u);
    // Coefficients are compared exactly, as equal samples run through the same arithmetic give
    // identical numbers.
    EXPECT_EQ(frameColumn((*mine)[0], L"coefficient"), frameColumn((*again)[0], L"coefficient"));
  }
  forgetReports();
  // With three learners the valid indices are 0 to 2, so 3 is the first to be refused.
  EXPECT_EQ(CSharp_Vexaro_Regression_Bagging_Model_toDataFrameVector__SWIG_1(first.get(), 3),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // Zero learners is refused, and the count of 3 set earlier stays in place.
  EXPECT_EQ(CSharp_Vexaro_Regression_Bagging_Estimator_setNumWeakLearners(bagging.get(), 0),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_Bagging_Estimator_getNumWeakLearners(bagging.get()), 3);
}

}  // namespace regression_exports
