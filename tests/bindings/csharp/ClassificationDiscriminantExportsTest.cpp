#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ClassificationDiscriminantExports.h"
#include "platform/vexarosdk/PmmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace classification_discriminant {

using namespace Vexaro;
using Estimator = Classification::DiscriminantAnalysis::Estimator;
using Model = Classification::DiscriminantAnalysis::Model;

// Three classes of four rows in two columns. The expected values come from
// tests/bindings/csharp/reference/discriminant-reference.py (NumPy and
// SciPy's multivariate normal on the same rows).
DataFrame features() {
  DataFrame frame;
  frame.append(
      DataFrameColumn(L"x1", Vector{1.0, 4.0, 2.0, 2.0, 5.0, 3.0, 1.5, 4.5, 4.0, 2.5, 6.0, 3.5}));
  frame.append(
      DataFrameColumn(L"x2", Vector{2.0, 5.0, 7.0, 1.0, 4.0, 6.0, 3.0, 6.5, 8.5, 2.5, 5.5, 7.5}));
  return frame;
}

DataFrameColumn target() {
  StringVector labels;
  for (int row = 0; row < 12; ++row)
    labels.push_back(WString(1, static_cast<wchar_t>(L'a' + row % 3)));
  return DataFrameColumn(L"group", labels);
}

DataFrame queries() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x1", Vector{3.0, 2.0, 5.0}));
  frame.append(DataFrameColumn(L"x2", Vector{4.0, 5.0, 3.0}));
  return frame;
}

using EstimatorPtr = std::unique_ptr<Estimator, void (*)(Estimator*)>;
using ModelPtr = std::unique_ptr<Model, void (*)(Model*)>;

EstimatorPtr newEstimator() {
  return EstimatorPtr(CSharp_new_Vexaro_Classification_DiscriminantAnalysis_Estimator__SWIG_0(),
                      CSharp_delete_Vexaro_Classification_DiscriminantAnalysis_Estimator);
}

ModelPtr fitted(const Estimator* estimator, const DataFrame& X, const DataFrameColumn& y) {
  return ModelPtr(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_fit__SWIG_1(estimator, &X, &y),
      CSharp_delete_Vexaro_Classification_DiscriminantAnalysis_Model);
}

void expectPosteriors(const Model* model, const std::vector<std::vector<double>>& expected) {
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> posteriors(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_posteriorProbability(model, &X));
  ASSERT_NE(posteriors, nullptr);
  ASSERT_EQ(posteriors->getNumCols(), 3u);
  for (std::size_t row = 0; row < expected.size(); ++row) {
    for (std::size_t c = 0; c < 3; ++c)
      EXPECT_NEAR((*posteriors)(row, c).toDouble(), expected[row][c], 1e-12);
  }
}

class ClassificationDiscriminant : public RecordingCallbacks {};

TEST_F(ClassificationDiscriminant, LinearFunctionsAndPosteriorsAgreeWithNumPy) {
  const EstimatorPtr estimator = newEstimator();
  const ModelPtr model = fitted(estimator.get(), features(), target());
  ASSERT_NE(model, nullptr);
  const std::unique_ptr<DataFrame> functions(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getLinearDiscriminantFunctions(
          model.get()));
  expectNumbersNear(frameColumn(*functions, L"a"),
                    {-5.100753482747605, 2.352902045567937, 1.829037086312989}, 1e-11);
  expectNumbersNear(frameColumn(*functions, L"b"),
                    {-28.985721468777875, 6.730916347912857, 4.373524031265591}, 1e-11);
  expectNumbersNear(frameColumn(*functions, L"c"),
                    {-31.579601395603085, 3.291368701147515, 6.989855313487443}, 1e-11);
  expectPosteriors(model.get(),
                   {{6.201023997175966e-01, 3.496411441424924e-01, 3.025645613991095e-02},
                    {2.263733603300928e-01, 2.040298097584877e-02, 7.532236586940585e-01},
                    {3.545335430972112e-03, 9.964481806306381e-01, 6.483938389641805e-06}});
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_predict(model.get(), &X));
  EXPECT_EQ((*predicted)(Util::all, std::size_t{0}).toStringVector(),
            (StringVector{L"a", L"c", L"b"}));
  // PMML: one regression table per class, softmax over them.
  const std::unique_ptr<WString> pmml(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_iToPMML__SWIG_1(model.get()));
  const PmmlRegression read = readRegressionPmml(*pmml);
  EXPECT_EQ(read.normalizationMethod, WString(L"softmax"));
  ASSERT_EQ(read.tables.size(), 3u);
  EXPECT_EQ(read.tables[1].targetCategory, WString(L"b"));
  EXPECT_NEAR(read.tables[1].intercept, -28.985721468777875, 1e-11);
  EXPECT_NEAR(read.tables[1].slopes[1], 4.373524031265591, 1e-11);
  EXPECT_EQ(*CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getTargetColName(model.get()),
            WString(L"group"));

  // Custom priors enter each class's score as log(prior).
  const WString names[] = {L"a", L"b", L"c"};
  const double priors[] = {0.2, 0.3, 0.5};
  EXPECT_EQ(CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setPriorProbMethod(
                estimator.get(), 2),
            estimator.get());
  for (int c = 0; c < 3; ++c) {
    CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setPriorProb(estimator.get(),
                                                                             &names[c], priors[c]);
  }
  const ModelPtr custom = fitted(estimator.get(), features(), target());
  expectPosteriors(custom.get(),
                   {{5.081951553032292e-01, 4.298143394433243e-01, 6.199050525344649e-02},
                    {1.057801162322411e-01, 1.430090777441126e-02, 8.799189759933477e-01},
                    {2.366343218650624e-03, 9.976228374781149e-01, 1.081930323463805e-05}});
  const std::unique_ptr<DataFrame> prior(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_priorProbability(custom.get()));
  expectNumbersNear(frameColumn(*prior, L"prior"), {0.2, 0.3, 0.5}, 1e-15);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationDiscriminant, QuadraticFunctionsAndPosteriorsAgreeWithSciPy) {
  const EstimatorPtr estimator = newEstimator();
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setQuadratic(estimator.get(), 1);
  EXPECT_EQ(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_getQuadratic(estimator.get()),
      1u);
  const ModelPtr model = fitted(estimator.get(), features(), target());
  ASSERT_NE(model, nullptr);
  expectPosteriors(model.get(),
                   {{2.864295861751651e-01, 6.984944795961924e-01, 1.507593422864265e-02},
                    {3.503102202528696e-02, 2.464234653912213e-02, 9.403266314355909e-01},
                    {1.938430543786665e-05, 9.999806156124139e-01, 8.214825272717936e-11}});
  const std::unique_ptr<DataFrameVector> functions(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getQuadraticDiscriminantFunctions(
          model.get()));
  ASSERT_EQ(functions->size(), 3u);
  const DataFrame& c = (*functions)[WString(L"c")];
  expectNumbersNear(frameColumn(c, L"linear"),
                    {-25.28089702107275, -1.090909090909091, 7.237762237762237}, 1e-11);
  expectNumbersNear(frameColumn(c, L"x1"), {0.0, -1.090909090909091, 0.545454545454545}, 1e-12);
  expectNumbersNear(frameColumn(c, L"x2"), {0.0, 0.545454545454545, -0.734265734265734}, 1e-12);
  // A quadratic model has no linear functions.
  EXPECT_EQ(CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getLinearDiscriminantFunctions(
                model.get()),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
}

TEST_F(ClassificationDiscriminant, SettingsTravelThroughKelvoTextAndCopies) {
  const EstimatorPtr estimator = newEstimator();
  const WString a(L"a");
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setQuadratic(estimator.get(), 1);
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setPriorProb(estimator.get(), &a,
                                                                           0.25);
  const EstimatorPtr copy(
      CSharp_new_Vexaro_Classification_DiscriminantAnalysis_Estimator__SWIG_1(estimator.get()),
      CSharp_delete_Vexaro_Classification_DiscriminantAnalysis_Estimator);
  const std::unique_ptr<WString> text(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_toKelvo(estimator.get()));
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_reset(estimator.get());
  EXPECT_EQ(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_getQuadratic(estimator.get()),
      0u);
  EXPECT_EQ(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_getPriorProb(estimator.get(), &a),
      0.0);
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_fromKelvoString(estimator.get(),
                                                                              text.get());
  for (const Estimator* read : {estimator.get(), copy.get()}) {
    EXPECT_EQ(CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_getQuadratic(read), 1u);
    EXPECT_EQ(CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_getPriorProb(read, &a),
              0.25);
  }
  EXPECT_EQ(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_isValid__SWIG_1(estimator.get()),
      1u);

  // A copied model keeps its own success rule.
  const ModelPtr model = fitted(estimator.get(), features(), target());
  const ModelPtr modelCopy(
      CSharp_new_Vexaro_Classification_DiscriminantAnalysis_Model__SWIG_0(model.get()),
      CSharp_delete_Vexaro_Classification_DiscriminantAnalysis_Model);
  // A classifier lends its column names: the same list on every call.
  const StringVector* names =
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getColNames(model.get());
  EXPECT_EQ(names,
            CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getColNames(model.get()));
  EXPECT_EQ(*names, (StringVector{L"x1", L"x2"}));
  const WString c(L"c");
  EXPECT_EQ(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_setSuccessClass(modelCopy.get(), &c),
      modelCopy.get());
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_setSuccessProbability(modelCopy.get(),
                                                                                0.01);
  EXPECT_EQ(*CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_getSuccessClass(model.get()),
            WString());
  const DataFrame X = queries();
  const std::unique_ptr<DataFrame> predicted(
      CSharp_Vexaro_Classification_DiscriminantAnalysis_Model_predict(modelCopy.get(), &X));
  // Probabilities of c: 0.015, 0.94 and 8e-11: the first two reach 0.01.
  EXPECT_EQ((*predicted)(Util::all, std::size_t{0}).toStringVector(),
            (StringVector{L"c", L"c", L"b"}));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ClassificationDiscriminant, BadInputIsReportedAndTrainsNothing) {
  const EstimatorPtr estimator = newEstimator();
  const DataFrame X = features();
  EXPECT_EQ(CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_fit__SWIG_1(estimator.get(),
                                                                                    &X, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::DataFrameColumn const & type is null"});

  DataFrame collinear = X;
  collinear.append(
      DataFrameColumn(L"x3", Vector{2.0, 8.0, 4.0, 4.0, 10.0, 6.0, 3.0, 9.0, 8.0, 5.0, 12.0, 7.0}));
  DataFrame withNaN;
  withNaN.append(DataFrameColumn(
      L"x1", Vector{std::nan(""), 4.0, 2.0, 2.0, 5.0, 3.0, 1.5, 4.5, 4.0, 2.5, 6.0, 3.5}));
  withNaN.append(X(Util::all, std::size_t{1}));
  const DataFrame empty;
  const DataFrameColumn oneClass(L"group", StringVector(12, WString(L"a")));
  const DataFrameColumn shortTarget(L"group", StringVector{L"a", L"b"});
  const std::pair<const DataFrame*, const DataFrameColumn*> cases[] = {{&collinear, nullptr},
                                                                       {&withNaN, nullptr},
                                                                       {&X, &oneClass},
                                                                       {&X, &shortTarget},
                                                                       {&empty, nullptr}};
  const DataFrameColumn y = target();
  for (const auto& [frame, column] : cases) {
    forgetReports();
    EXPECT_EQ(fitted(estimator.get(), *frame, column ? *column : y), nullptr);
    EXPECT_EQ(reports().exceptions.size(), 1u);
  }
  forgetReports();
  EXPECT_EQ(CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setPriorProbMethod(
                estimator.get(), 3),
            nullptr);
  // Custom priors must name every class.
  CSharp_Vexaro_Classification_DiscriminantAnalysis_Estimator_setPriorProbMethod(estimator.get(),
                                                                                 2);
  EXPECT_EQ(fitted(estimator.get(), X, y), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
}

}  // namespace classification_discriminant
