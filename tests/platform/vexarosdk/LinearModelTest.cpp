/*
 * Checks ordinary least squares on a line of eight points against R and against the closed
 * formulas. The fitted model is examined directly, through the regression report, and after a trip
 * through JSON and PMML files that a Predictor loads. The remaining tests settle what counts as a
 * number in a frame and which inputs must throw instead of giving a fit.
 */
#include "platform/vexarosdk/Regression/LinearModel.h"

#include "VexaroTestFrames.h"
#include "platform/vexarosdk/Scoring/Predictor.h"

#include <cstdio>

namespace {

using namespace Vexaro;
using vexaro_test::lineX;
using vexaro_test::lineY;
using vexaro_test::numbers;
using vexaro_test::parsedReport;

// The values were computed with R's lm(y ~ x) on the same line.
TEST(LinearModelTest, FitsTheLineAsRDoes) {
  Regression::LinearModel::Estimator estimator;
  const Regression::LinearModel::Model model = estimator.fit(lineX(), lineY());
  EXPECT_NEAR(model.getIntercept(), 1.017857142857143, 1e-13);
  // An assertion, because the next lines index the first slope.
  ASSERT_EQ(model.getSlopes().size(), 1u);
  EXPECT_NEAR(model.getSlopes()[0], 1.9988095238095234, 1e-13);
  // The closed form of a simple regression: slope = Sxy / Sxx.
  EXPECT_NEAR(model.getSlopes()[0], 167.9 / 84.0, 1e-13);

  // The reporter takes the general Supervised::Modelable, which this overload of fit returns; its
  // two empty frames hold no validation data.
  const std::shared_ptr<Supervised::Modelable> shared =
      estimator.fit(lineX(), DataFrame(), lineY(), DataFrame());
  const web::json::value report = parsedReport(Kelvo::Reporter::regression(
      vexaro_test::plainExports({L"r2", L"rmse", L"coefficients"}), L"fit1", nullptr, shared,
      lineX(), lineY(), false, DataFrame(), L""));
  EXPECT_NEAR(report.at("r2").as_double(), 0.99887676718714502, 1e-13);
  // The root mean squared error divides by the number of rows: the squared residuals add up to
  // about 0.18869, and sqrt(0.18869 / 8) = 0.15358. Dividing by the six residual degrees of
  // freedom would give 0.1773.
  EXPECT_NEAR(report.at("rmse").as_double(), 0.15357834978866461, 1e-13);
  EXPECT_EQ(report.at("coefficients").at(0).at(0).as_string(), "(Intercept)");
  EXPECT_EQ(report.at("coefficients").at(1).at(0).as_string(), "x");
}

TEST(LinearModelTest, ExportedModelsPredictThroughThePredictor) {
  Regression::LinearModel::Model model = Regression::LinearModel::Estimator().fit(lineX(), lineY());
  model.setName(L"fit1").setModelName(L"line");
  // Both points lie beyond the fitted range of 1 to 8: 1.017857 + 9 * 1.998810 = 19.007143.
  const DataFrame next = numbers({{L"x", {9, 10}}});
  // One row per format, holding member and static function pointers, so that a single loop body
  // checks both formats.
  struct Export {
    const char* file;
    void (Scoring::Predictor::*load)(const WString&);
    bool (*isRegressor)(const WString&);
    bool (*isClassifier)(const WString&);
  };
  const Export exports[] = {
      {"vexarosdk-line.json", &Scoring::Predictor::fromJSONFile,
       &JSONModel::Importable::isRegressor, &JSONModel::Importable::isClassifier},
      {"vexarosdk-line.pmml", &Scoring::Predictor::fromPMMLFile, &PMML::Importable::isRegressor,
       &PMML::Importable::isClassifier},
  };
  for (const Export& format : exports) {
    SCOPED_TRACE(format.file);
    const std::string path = ::testing::TempDir() + format.file;
    WString widePath;
    decodeUtf8(path, widePath);
    // The loader's pointer also tells which writer to use, so the file is always written in the
    // format it is then read in.
    if (format.load == &Scoring::Predictor::fromJSONFile) model.toJSON(widePath);
    else model.toPMML(widePath);
    // The recognisers get the path here; they must find the kind of model before anything is
    // loaded.
    EXPECT_TRUE(format.isRegressor(widePath));
    EXPECT_FALSE(format.isClassifier(widePath));
    Scoring::Predictor predictor;
    (predictor.*format.load)(widePath);
    const DataFrame predicted = predictor.predict(next);
    EXPECT_NEAR(predicted(0, 0).toDouble(), 19.007142857142853, 1e-12);
    EXPECT_NEAR(predicted(1, 0).toDouble(), 21.005952380952376, 1e-12);
    std::remove(path.c_str());
  }
}

TEST(LinearModelTest, WithoutInterceptTheLinePassesThroughTheOrigin) {
  Regression::LinearModel::Estimator estimator;
  estimator.fromKelvoString(L"parameters : {\"fitIntercept\": false}");
  const Regression::LinearModel::Model model = estimator.fit(lineX(), lineY());
  // Exact equality: the intercept is left out of the fit, not estimated near zero.
  EXPECT_EQ(model.getIntercept(), 0.0);
  // Sxy / Sxx about the origin: sum(x y) / sum(x^2).
  EXPECT_NEAR(model.getSlopes()[0], 444.4 / 204.0, 1e-13);
  // Only the slope's row remains; a fit with an intercept lists "(Intercept)" first.
  EXPECT_EQ(model.coefficients().getNumRows(), 1u);
}

// Frames are read through their typed storage: integer columns count as
// numbers, and an empty element, whatever value it stores, is missing.
TEST(LinearModelTest, ReadsIntegerColumnsAndRefusesEmptyElements) {
  DataFrame integers;
  integers.append(DataFrameColumn(L"x", IntVector({1, 2, 3, 4, 5, 6, 7, 8})));
  const Regression::LinearModel::Model model =
      Regression::LinearModel::Estimator().fit(integers, lineY());
  EXPECT_NEAR(model.getSlopes()[0], 1.9988095238095238, 1e-13);
  DataFrame holed;
  // The third element stores 3, which would fit the line, but its flag marks it empty. A reader
  // that looked at the stored values alone would fit this frame without complaint.
  holed.append(
      DataFrameColumn(L"x", Vector({1, 2, 3, 4, 5, 6, 7, 8}),
                      std::vector<bool>{false, false, true, false, false, false, false, false}));
  EXPECT_THROW(Regression::LinearModel::Estimator().fit(holed, lineY()), Exception);
}

TEST(LinearModelTest, RefusesDataItCannotFit) {
  Regression::LinearModel::Estimator estimator;
  // The second column is twice the first, so infinitely many pairs of slopes fit equally well and
  // no single solution exists.
  const DataFrame collinear = numbers({{L"x", {1, 2, 3, 4}}, {L"twice", {2, 4, 6, 8}}});
  const DataFrame four = numbers({{L"y", {1, 2, 3, 5}}});
  EXPECT_THROW(estimator.fit(collinear, four), Exception);
  EXPECT_THROW(estimator.fit(DataFrame(), four), Exception);
  // NaN counts as missing, just like a flagged element.
  EXPECT_THROW(estimator.fit(numbers({{L"x", {1, std::nan(""), 3, 4}}}), four), Exception);
  EXPECT_THROW(estimator.fit(vexaro_test::texts(L"x", {L"a", L"b", L"c", L"d"}), four), Exception);
  EXPECT_THROW(estimator.fit(lineX(), DataFrame(), DataFrame(), DataFrame()), Exception);
  // A switch takes true or false; a number is not converted.
  EXPECT_THROW(estimator.fromKelvoString(L"{\"fitIntercept\": 3}"), Exception);
  EXPECT_THROW(Scoring::Predictor().fromJSONString(L"{\"type\": \"regression\"}"), Exception);
  EXPECT_THROW(Scoring::Predictor().fromPMMLString(L"<PMML><!ENTITY"), Exception);
  // A predictor that has loaded no model throws when asked to predict.
  EXPECT_THROW(Scoring::Predictor().predict(lineX()), Exception);
}

}  // namespace
