/*
 * Exercises the exports that fit several learners, score them on validation rows and keep the
 * best. Learners are made through their own exports or with new, added to a search and freed
 * before the fit, which shows that the search holds copies. The regression tests share
 * lineSearch(), which trains on the line fixture and validates just beyond its range; the
 * classification test looks at the probability threshold of the winning model. Failures are read
 * from the fixture's reports.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/FindBestModelExports.h"
#include "bindings/csharp/generated/ClassificationEstimatorsExports.h"
#include "bindings/csharp/generated/RegressionEstimatorsExports.h"

#include <gtest/gtest.h>

#include <memory>

namespace find_best_model_exports {

using namespace Vexaro;
namespace RF = Regression::FindBestModel;
namespace CF = Classification::FindBestModel;

// Built on first use and kept until the program ends, so its address can be handed to any export.
// The rows 9 and 10 lie just outside the training range 1 to 8.
const DataFrame& validX() {
  static const DataFrame frame = numbers({{L"x", {9, 10}}});
  return frame;
}
// These are the exact values of 2x + 1 at 9 and 10.
const DataFrame& validY() {
  static const DataFrame frame = numbers({{L"y", {19.0, 21.0}}});
  return frame;
}

// A stateless deleter type lets EstimatorPtr be built from the raw pointer alone; a function
// pointer as deleter would have to be passed each time.
struct EstimatorDelete {
  void operator()(RF::Estimator* e) const {
    CSharp_delete_Vexaro_Regression_FindBestModel_Estimator(e);
  }
};
struct ModelDelete {
  void operator()(RF::Model* m) const { CSharp_delete_Vexaro_Regression_FindBestModel_Model(m); }
};
using EstimatorPtr = std::unique_ptr<RF::Estimator, EstimatorDelete>;
using ModelPtr = std::unique_ptr<RF::Model, ModelDelete>;

// A search over the line, nearest neighbours and bagged trees, each added
// from an estimator that is freed before the fit.
ModelPtr lineSearch() {
  // The search itself is freed when this function returns, so the model must stand on its own.
  const EstimatorPtr search(CSharp_new_Vexaro_Regression_FindBestModel_Estimator__SWIG_0());
  auto* line = CSharp_new_Vexaro_Regression_LinearModel_Estimator__SWIG_0();
  // Made with plain new and therefore freed with plain delete below; the other two learners use
  // the matching pairs of exports.
  auto* neighbours = new Regression::KNearestNeighbors::Estimator();
  auto* bagging = CSharp_new_Vexaro_Regression_Bagging_Estimator__SWIG_0();
  // Three trees keep the fit short.
  CSharp_Vexaro_Regression_Bagging_Estimator_setNumWeakLearners(bagging, 3);
  // On success addLearner returns the search it was given. The order of adding matters:
  // neighbours, line, bagging is also the order of the performance rows.
  EXPECT_EQ(
      CSharp_Vexaro_Regression_FindBestModel_Estimator_addLearner__SWIG_1(search.get(), neighbours),
      search.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Estimator_addLearner__SWIG_2(search.get(), line),
            search.get());
  EXPECT_EQ(
      CSharp_Vexaro_Regression_FindBestModel_Estimator_addLearner__SWIG_4(search.get(), bagging),
      search.get());
  // From here on the search has only its own copies. If it kept the pointers, the fit below would
  // read freed memory.
  CSharp_delete_Vexaro_Regression_LinearModel_Estimator(line);
  delete neighbours;
  CSharp_delete_Vexaro_Regression_Bagging_Estimator(bagging);
  // The arguments go training X, validation X, training y, validation y.
  return ModelPtr(CSharp_Vexaro_Regression_FindBestModel_Estimator_fit__SWIG_3(
      search.get(), &lineX(), &validX(), &lineY(), &validY()));
}

class FindBestModelExports : public RecordingCallbacks {};

TEST_F(FindBestModelExports, AddedLearnersAreCopiesAndTheLineWinsOnValidationRows) {
  const ModelPtr model = lineSearch();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(reports().exceptions.empty());
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_getNumModels(model.get()), 3);
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_getBestLearnerType(model.get()),
            static_cast<int>(LearnerType::LinearModel));
  const std::unique_ptr<WString> name(
      CSharp_Vexaro_Regression_FindBestModel_Model_iGetBestLearnerName(model.get()));
  EXPECT_EQ(*name, L"Linear regression");
  // The line's predictions at 9 and 10, as the linear model's own tests.
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Regression_FindBestModel_Model_predict__SWIG_0(model.get(), &validX()));
  // The fitted line is about 1.017857 + 1.998810x, which gives 19.00714 at 9 and 21.00595 at 10.
  expectNumbersNear(frameColumn(*predicted, L"predictions"),
                    {19.007142857142856, 21.00595238095238}, 1e-12);

  // Nearest neighbours cannot pass the training rows' largest targets.
  const std::unique_ptr<DataFrame> neighbours(
      CSharp_Vexaro_Regression_FindBestModel_Model_predict__SWIG_1(
          model.get(), static_cast<int>(LearnerType::KNearestNeighbors), &validX()));
  // The validation targets are 19 and 21, so a prediction capped at 17.2 misses by at least 1.8.
  // That is why the line must win.
  for (double value : frameColumn(*neighbours, L"predictions")) EXPECT_LE(value, 17.2);

  const std::unique_ptr<DataFrame> performance(
      CSharp_Vexaro_Regression_FindBestModel_Model_modelPerformance(model.get(), &validX(),
                                                                    &validY()));
  ASSERT_NE(performance, nullptr);
  EXPECT_EQ(performance->getColNames(),
            (StringVector{L"learner", L"R2", L"RMSE", L"MAD", L"SSE", L"MSE"}));
  // Index 1 is the line, the second learner added. Its two squared errors add up to about
  // 0.0000865.
  const Vector sse = frameColumn(*performance, L"SSE");
  // (19.007142857142856 - 19)^2 + (21.00595238095238 - 21)^2
  EXPECT_NEAR(sse[1], 0.0000510204081632653 + 0.0000354308390022676, 1e-12);
  const std::unique_ptr<StringVector> messages(
      CSharp_Vexaro_Regression_FindBestModel_Model_messages(model.get()));
  EXPECT_EQ(messages->size(), 3u);
}

TEST_F(FindBestModelExports, TheScoringMetricOfACopyChoosesAgainAndLeavesTheOriginal) {
  const ModelPtr model = lineSearch();
  ASSERT_NE(model, nullptr);
  // Changes to the copy must not reach the model, whose metric is read again below and must still
  // be R2.
  const ModelPtr copy(CSharp_new_Vexaro_Regression_FindBestModel_Model__SWIG_0(model.get()));
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_setScoringMetric(
                copy.get(), static_cast<int>(RegressionMetricType::RMSE)),
            copy.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_getScoringMetric(copy.get()),
            static_cast<int>(RegressionMetricType::RMSE));
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_getScoringMetric(model.get()),
            static_cast<int>(RegressionMetricType::R2));
  // Ranking by RMSE instead of R2 still puts the line first, so the winner stays while the metric
  // changes.
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_getBestLearnerType(copy.get()),
            static_cast<int>(LearnerType::LinearModel));
  // An int outside the enumeration changes nothing.
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_setScoringMetric(copy.get(), 9), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_getScoringMetric(copy.get()),
            static_cast<int>(RegressionMetricType::RMSE));
  EXPECT_EQ(reports().exceptions.size(), 1u);
  forgetReports();

  struct Case {
    int metric;
    const wchar_t* text;  // null: no such metric
  };
  // Valid metrics are 0 to 4; 5 and -1 lie just outside either end. These two return null and
  // account for the two reports counted after the loop.
  for (const Case& c : {Case{0, L"R2"}, Case{1, L"RMSE"}, Case{2, L"MAD"}, Case{3, L"SSE"},
                        Case{4, L"MSE"}, Case{5, nullptr}, Case{-1, nullptr}}) {
    const std::unique_ptr<WString> text(
        CSharp_Vexaro_Regression_FindBestModel_Model_iGetScoringMetricString(c.metric));
    if (c.text) {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(*text, c.text);
    } else {
      EXPECT_EQ(text, nullptr);
    }
  }
  EXPECT_EQ(reports().exceptions.size(), 2u);
  forgetReports();
  // No neural network was added to the search, so there is no fitted model of that type to predict
  // with.
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Model_predict__SWIG_1(
                model.get(), static_cast<int>(LearnerType::NeuralNetwork), &validX()),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(FindBestModelExports, NullLearnersAndFramesAreReportedByTheirClass) {
  const EstimatorPtr search(CSharp_new_Vexaro_Regression_FindBestModel_Estimator__SWIG_0());
  // Each numbered overload takes another learner class. The class named in the report proves which
  // overload was reached.
  EXPECT_EQ(
      CSharp_Vexaro_Regression_FindBestModel_Estimator_addLearner__SWIG_4(search.get(), nullptr),
      nullptr);
  EXPECT_EQ(
      reports().argumentNull,
      std::vector<std::string>{"Vexaro::Regression::Bagging::Estimator const & type is null"});
  forgetReports();
  const std::unique_ptr<CF::Estimator, void (*)(CF::Estimator*)> classification(
      CSharp_new_Vexaro_Classification_FindBestModel_Estimator__SWIG_0(),
      CSharp_delete_Vexaro_Classification_FindBestModel_Estimator);
  EXPECT_EQ(CSharp_Vexaro_Classification_FindBestModel_Estimator_addLearner__SWIG_3(
                classification.get(), nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{
                "Vexaro::Classification::DiscriminantAnalysis::Estimator const & type is null"});
  forgetReports();
  // Both targets are null, but only the first is reported. It is named as a DataFrameColumn, the
  // target type of this overload.
  EXPECT_EQ(CSharp_Vexaro_Regression_FindBestModel_Estimator_fit__SWIG_2(
                search.get(), &lineX(), &validX(), nullptr, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null"});
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(FindBestModelExports, ASuccessClassOverridesTheBestClassifiersLabel) {
  const std::unique_ptr<CF::Estimator, void (*)(CF::Estimator*)> search(
      CSharp_new_Vexaro_Classification_FindBestModel_Estimator__SWIG_0(),
      CSharp_delete_Vexaro_Classification_FindBestModel_Estimator);
  auto* logistic = CSharp_new_Vexaro_Classification_LogisticModel_Estimator__SWIG_0();
  CSharp_Vexaro_Classification_FindBestModel_Estimator_addLearner__SWIG_2(search.get(), logistic);
  // As in lineSearch(), the learner is freed before the fit, so the search must use its copy.
  CSharp_delete_Vexaro_Classification_LogisticModel_Estimator(logistic);
  DataFrame labels;
  // The labels overlap along x, so the logistic fit stays finite. They also mirror each other
  // around 4.5 (a at 4, b at 5, and so on), which puts b at one half there and slightly below it
  // at 4.
  labels.append(
      DataFrameColumn(L"label", StringVector{L"a", L"a", L"b", L"a", L"b", L"a", L"b", L"b"}));
  const WString b(L"b");
  CSharp_Vexaro_Classification_FindBestModel_Estimator_setSuccessClass(search.get(), &b);
  const std::unique_ptr<CF::Model, void (*)(CF::Model*)> model(
      CSharp_Vexaro_Classification_FindBestModel_Estimator_fit__SWIG_4(search.get(), &lineX(),
                                                                       &labels),
      CSharp_delete_Vexaro_Classification_FindBestModel_Model);
  ASSERT_NE(model, nullptr);
  const DataFrame probe = numbers({{L"x", {1, 4}}});
  const std::unique_ptr<DataFrame> posterior(
      CSharp_Vexaro_Classification_FindBestModel_Model_posteriorProbability__SWIG_0(model.get(),
                                                                                    &probe));
  // Row 1 of the probe is x = 4. The two assertions below make sure that the threshold cases can
  // really give different labels.
  const double shareOfB = frameColumn(*posterior, L"b")[1];
  ASSERT_GT(shareOfB, 0.0);
  ASSERT_LT(shareOfB, 0.5);
  struct Case {
    double successProbability;
    const wchar_t* atBoundary;
  };
  // With 0.5 the share of b at x = 4 is too small and the label is a. With the threshold equal to
  // that share the label is b, so reaching the threshold is enough. At x = 1 the share is lower
  // still, and a stays in both cases.
  for (const Case& c : {Case{0.5, L"a"}, Case{shareOfB, L"b"}}) {
    // The threshold is set on the fitted model, so the label changes without another fit.
    CSharp_Vexaro_Classification_FindBestModel_Model_setSuccessProbability(model.get(),
                                                                           c.successProbability);
    const std::unique_ptr<DataFrame> predicted(
        CSharp_Vexaro_Classification_FindBestModel_Model_predict__SWIG_0(model.get(), &probe));
    // The typed zero asks for the column by position; a bare 0 is also a null pointer constant and
    // could match a name.
    EXPECT_EQ((*predicted)(Util::all, std::size_t{0}).toStringVector(),
              (StringVector{L"a", c.atBoundary}));
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

}  // namespace find_best_model_exports
