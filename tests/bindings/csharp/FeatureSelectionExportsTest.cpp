/*
 * Runs the feature selection exports, linear and logistic, on one small data set and compares the
 * chosen columns and statistics with reference numbers. An estimator is created and configured
 * through exports, its fit returns a model that the caller frees, and the model hands out result
 * frames that the caller also owns. Refused settings and failed fits come back as null plus a
 * report in the fixture, so the tests check both. Reports add up within a test until they are
 * cleared.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClassificationFeatureSelectionExports.h"
#include "bindings/csharp/generated/RegressionFeatureSelectionExports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace feature_selection_exports {

using namespace Vexaro;
using LinearEstimator = Regression::FeatureSelection::Estimator;
using LinearModel = Regression::FeatureSelection::Model;

// Four predictors of which a and c carry the target. The expected values
// come from tests/bindings/csharp/reference/feature-selection-reference.py
// (NumPy's least squares on every subset; SciPy's minimize for the
// logistic deviances).
DataFrame features() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"a", Vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  frame.append(DataFrameColumn(L"b", Vector{4, 3, 8, 1, 6, 2, 9, 5, 7, 3, 6, 2}));
  frame.append(DataFrameColumn(L"c", Vector{2, 5, 1, 6, 3, 7, 2, 8, 4, 9, 5, 10}));
  frame.append(DataFrameColumn(L"d", Vector{7, 1, 4, 2, 8, 5, 3, 6, 9, 2, 7, 4}));
  return frame;
}

// Has twelve values, one for each row of features(); the fit refuses a target of another length.
DataFrameColumn target() {
  return DataFrameColumn(
      L"y", Vector{5.1, 9.8, 8.2, 14.1, 14.9, 20.2, 17.8, 25.1, 22.9, 30.2, 27.8, 34.9});
}

using LinearEstimatorPtr = std::unique_ptr<LinearEstimator, void (*)(LinearEstimator*)>;
using LinearModelPtr = std::unique_ptr<LinearModel, void (*)(LinearModel*)>;

// Gives the handle the delete export as its deleter, so that the object is freed by the same
// binding that made it. Settings other than the method stay at their defaults.
LinearEstimatorPtr newLinearEstimator(int method) {
  LinearEstimatorPtr estimator(CSharp_new_Vexaro_Regression_FeatureSelection_Estimator__SWIG_0(),
                               CSharp_delete_Vexaro_Regression_FeatureSelection_Estimator);
  CSharp_Vexaro_Regression_FeatureSelection_Estimator_setMethod(estimator.get(), method);
  return estimator;
}

// Fits on local frames that are gone when the function returns, so the model must not depend on
// them afterwards. A failed fit gives an empty handle, for which unique_ptr skips the deleter;
// callers therefore test for null first.
LinearModelPtr fitted(const LinearEstimator* estimator) {
  const DataFrame X = features();
  const DataFrameColumn y = target();
  return LinearModelPtr(
      CSharp_Vexaro_Regression_FeatureSelection_Estimator_fit__SWIG_0(estimator, &X, &y),
      CSharp_delete_Vexaro_Regression_FeatureSelection_Model);
}

class FeatureSelectionExports : public RecordingCallbacks {};

TEST_F(FeatureSelectionExports, ExhaustiveSearchFindsNumPysBestSubsets) {
  // Method 3 is the exhaustive search; 0 to 2 are the stepwise kinds listed in the next test.
  const LinearEstimatorPtr estimator = newLinearEstimator(3);
  const LinearModelPtr model = fitted(estimator.get());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> best(
      CSharp_Vexaro_Regression_FeatureSelection_Model_getBestSubsets(model.get()));
  // Holds one row for each subset size from 1 to 4. The best RSS can only fall as columns are
  // added: c takes it from 49.3 to 1.93, while b and d barely change it.
  expectNumbersNear(frameColumn(*best, L"RSS"),
                    {49.29825174825172, 1.9335556818643223, 1.4724681936162363, 1.4371198155155522},
                    1e-10);
  EXPECT_EQ((*best)(Util::all, L"features").toStringVector(),
            (StringVector{L"a", L"a, c", L"a, b, c", L"a, b, c, d"}));
  // Four columns give 4 + 6 + 4 + 1 = 15 non-empty subsets, one row each.
  const std::unique_ptr<DataFrame> details(
      CSharp_Vexaro_Regression_FeatureSelection_Model_getBestSubsetsDetails(model.get()));
  EXPECT_EQ(details->getNumRows(), 15u);  // every subset of 1 .. 4 columns

  // The transformation keeps the best subset of the chosen size.
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Model_getNumTopFeatures(model.get()), 4);
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Model_setNumTopFeatures(model.get(), 2),
            model.get());
  // A size of 2 selects the second row of the best subsets, so a and c remain and their values
  // pass through unchanged.
  const DataFrame X = features();
  const std::unique_ptr<DataFrame> kept(
      CSharp_Vexaro_Regression_FeatureSelection_Model_transform(model.get(), &X));
  EXPECT_EQ(kept->getColNames(), (StringVector{L"a", L"c"}));
  EXPECT_EQ(frameColumn(*kept, L"c"), frameColumn(X, L"c"));
  // Five is more than the four columns available. The setter answers null and the earlier size of
  // 2 must survive.
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Model_setNumTopFeatures(model.get(), 5),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Model_getNumTopFeatures(model.get()), 2);
  EXPECT_EQ(reports().exceptions.size(), 1u);

  // Too many subsets for the limit: refused.
  CSharp_Vexaro_Regression_FeatureSelection_Estimator_setMaxNumSubsetsExhaustive(estimator.get(),
                                                                                 14);
  // The search needs 15 subsets and the limit is now 14. The count below is 2 because the report
  // of the refused size is still recorded.
  EXPECT_EQ(fitted(estimator.get()), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
}

TEST_F(FeatureSelectionExports, StepsFollowThePartialF) {
  // Describes one search by the details frame it should leave, with one entry per step in each
  // list.
  struct Case {
    int method;  // 0 forward, 1 backward, 2 stepwise
    StringVector actions;
    StringVector moved;
    std::vector<double> statistics;
  };
  // The statistics follow from the RSS values of the exhaustive test. Entering c after a gives
  // (49.298 - 1.934) / (1.934 / 9) = 220.47, where 9 is 12 rows less two slopes and the intercept.
  // Removing b from a, b, c gives (1.934 - 1.472) / (1.472 / 8) = 2.505. The backward search opens
  // with a row for the full model, which has no statistic and holds NaN.
  const Case cases[] = {
      {0, {L"entered", L"entered"}, {L"a", L"c"}, {181.8019334293193, 220.46547125369977}},
      {1,
       {L"evaluated", L"removed", L"removed"},
       {L"a, b, c, d", L"d", L"b"},
       {std::nan(""), 0.17217676914156393, 2.50511347000685}},
      {2, {L"entered", L"entered"}, {L"a", L"c"}, {181.8019334293193, 220.46547125369977}},
  };
  for (const Case& c : cases) {
    const LinearEstimatorPtr estimator = newLinearEstimator(c.method);
    const LinearModelPtr model = fitted(estimator.get());
    ASSERT_NE(model, nullptr);
    const std::unique_ptr<DataFrame> details(
        CSharp_Vexaro_Regression_FeatureSelection_Model_getBestSubsetsDetails(model.get()));
    EXPECT_EQ((*details)(Util::all, L"action").toStringVector(), c.actions) << c.method;
    EXPECT_EQ((*details)(Util::all, L"features").toStringVector(), c.moved) << c.method;
    const Vector statistics = frameColumn(*details, L"statistic");
    for (std::size_t step = 0; step < c.statistics.size(); ++step) {
      // NaN differs from itself, so a comparison by tolerance would fail on it and it needs a test
      // of its own.
      if (std::isnan(c.statistics[step])) {
        EXPECT_TRUE(std::isnan(statistics[step]));
      } else {
        // The tolerance is relative, since the statistics run from about 0.17 to 220.
        EXPECT_NEAR(statistics[step], c.statistics[step], 1e-8 * c.statistics[step]);
      }
    }
    // Every search ends on a and c.
    EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Model_getNumTopFeatures(model.get()), 2);
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(FeatureSelectionExports, LogisticSelectionEntersByTheDevianceDrop) {
  using Estimator = Classification::FeatureSelection::Estimator;
  using Model = Classification::FeatureSelection::Model;
  const std::unique_ptr<Estimator, void (*)(Estimator*)> estimator(
      CSharp_new_Vexaro_Classification_FeatureSelection_Estimator__SWIG_0(),
      CSharp_delete_Vexaro_Classification_FeatureSelection_Estimator);
  // One column at most, so the search stops after its first step and the details hold a single
  // row.
  CSharp_Vexaro_Classification_FeatureSelection_Estimator_setMaxSubsetSize(estimator.get(), 1);
  StringVector labels;
  // Cutting at 18 gives six high and six low labels. Row 7 (17.8) is low although row 6 (20.2) is
  // high, so the classes overlap along a.
  for (double value : target().toDoubleVector()) labels.push_back(value > 18 ? L"high" : L"low");
  const DataFrame X = features();
  const DataFrameColumn y(L"level", labels);
  const std::unique_ptr<Model, void (*)(Model*)> model(
      CSharp_Vexaro_Classification_FeatureSelection_Estimator_fit__SWIG_0(estimator.get(), &X, &y),
      CSharp_delete_Vexaro_Classification_FeatureSelection_Model);
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> details(
      CSharp_Vexaro_Classification_FeatureSelection_Model_getBestSubsetsDetails(model.get()));
  EXPECT_EQ((*details)(Util::all, L"features").toStringVector(), StringVector{L"a"});
  // The statistic is the drop in deviance. With six labels of each class the model without
  // predictors has 2 * 12 * ln 2 = 16.6355; entering a leaves 5.0211, a drop of 11.6145. The
  // criterion column holds the deviance that is left.
  EXPECT_NEAR(frameColumn(*details, L"statistic")[0], 16.635532333438686 - 5.021077354935138, 1e-6);
  EXPECT_NEAR(frameColumn(*details, L"criterion")[0], 5.021077354935138, 1e-6);

  // Must show: the column names come as a new list on every call.
  std::unique_ptr<StringVector> first(
      CSharp_Vexaro_Classification_FeatureSelection_Model_getColNames(model.get()));
  std::unique_ptr<StringVector> second(
      CSharp_Vexaro_Classification_FeatureSelection_Model_getColNames(model.get()));
  EXPECT_NE(first.get(), second.get());
  // The list names all four columns of the fit, although only a was selected.
  EXPECT_EQ(*first, X.getColNames());
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(FeatureSelectionExports, SettingsAndBadInput) {
  const LinearEstimatorPtr estimator = newLinearEstimator(2);
  CSharp_Vexaro_Regression_FeatureSelection_Estimator_setFIn(estimator.get(), 5.0);
  CSharp_Vexaro_Regression_FeatureSelection_Estimator_setFitIntercept(estimator.get(), 0);
  const std::unique_ptr<WString> text(
      CSharp_Vexaro_Regression_FeatureSelection_Estimator_toKelvo(estimator.get()));
  // Starts from method 0, so the 2 found after reading can only come from the text.
  const LinearEstimatorPtr read = newLinearEstimator(0);
  CSharp_Vexaro_Regression_FeatureSelection_Estimator_fromKelvoString(read.get(), text.get());
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Estimator_getFIn(read.get()), 5.0);
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Estimator_getMethod(read.get()), 2);
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Estimator_getFitIntercept(read.get()), 0u);

  // Methods run from 0 to 3, so 4 is the first value outside. This setter and the two after it
  // each answer null and add one report, hence the count of 3.
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Estimator_setMethod(estimator.get(), 4),
            nullptr);
  EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Estimator_setFOut(estimator.get(), -1.0),
            nullptr);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_FeatureSelection_Estimator_setMaxSubsetSize(estimator.get(), 0),
      nullptr);
  EXPECT_EQ(reports().exceptions.size(), 3u);
  // Text targets, NaN, a short target, categorical settings: refused.
  const DataFrame X = features();
  // Twelve texts match the twelve rows, which leaves the type as the only reason to refuse this
  // target.
  const DataFrameColumn texts(L"y", StringVector(12, WString(L"x")));
  // The NaN column goes into a copy because X must stay valid for the other cases.
  DataFrame withNaN = X;
  withNaN.append(DataFrameColumn(L"e", Vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, std::nan("")}));
  const DataFrameColumn shortTarget(L"y", Vector{1, 2});
  const DataFrameColumn y = target();
  const std::pair<const DataFrame*, const DataFrameColumn*> cases[] = {
      {&X, &texts}, {&withNaN, &y}, {&X, &shortTarget}};
  // Clearing inside the loop shows that each bad input causes exactly one report.
  for (const auto& [frame, column] : cases) {
    forgetReports();
    EXPECT_EQ(CSharp_Vexaro_Regression_FeatureSelection_Estimator_fit__SWIG_0(estimator.get(),
                                                                              frame, column),
              nullptr);
    EXPECT_EQ(reports().exceptions.size(), 1u);
  }
  forgetReports();
  // Column b exists but is declared categorical here, which makes the same X and y invalid for
  // this estimator. isValid answers 0 without throwing.
  const StringVector names{L"b"};
  CSharp_Vexaro_Regression_FeatureSelection_Estimator_setCategoricalFeaturesNames(estimator.get(),
                                                                                  &names);
  EXPECT_EQ(
      CSharp_Vexaro_Regression_FeatureSelection_Estimator_isValid__SWIG_1(estimator.get(), &X, &y),
      0u);
  // This overload takes the target as a DataFrame, and the reported type name tells it apart from
  // the overload that takes a column.
  EXPECT_EQ(
      CSharp_Vexaro_Regression_FeatureSelection_Estimator_fit__SWIG_1(estimator.get(), &X, nullptr),
      nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrame const & type is null"});
}

}  // namespace feature_selection_exports
