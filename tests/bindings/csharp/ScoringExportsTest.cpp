/*
 * Drives the exported scoring functions with documents written by fitted models, and holds the
 * results against those models or against fixed numbers. A logistic, linear, centroid or smoothing
 * model is turned into JSON or PMML text, the text is loaded into a scoring object or passed to a
 * score call, and the output is compared. FittedModel records hold fields read from a document,
 * while the predictor, classifier, clusterizer and forecaster keep a loaded model and settings
 * that affect later calls. Loading therefore comes before predicting. Refused calls are counted
 * through the reports of the RecordingCallbacks base, which grow until a test clears them.
 */
#include "bindings/csharp/FrameNumbers.h"
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/ScoringExports.h"
#include "platform/pellum/Parse.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Clustering/CentroidModel.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

namespace scoring_exports {

using namespace Vexaro;

// Returns a new frame on each call, so a caller that passes its address to an export must first
// keep it in a variable.
DataFrame features() {
  DataFrame frame;
  frame.append(DataFrameColumn(L"x1", Vector{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  frame.append(DataFrameColumn(L"x2", Vector{3, 1, 4, 1, 5, 9, 2, 6, 5, 3}));
  return frame;
}

Classification::LogisticModel::Model logisticModel() {
  // The classes overlap on purpose of the fit: the no row (8, 6) lies midway between the yes rows
  // (6, 9) and (10, 3), so no straight line separates them and a maximum-likelihood fit has finite
  // coefficients.
  const DataFrameColumn buys(L"buys", StringVector{L"no", L"no", L"yes", L"no", L"no", L"yes",
                                                   L"yes", L"no", L"yes", L"yes"});
  return Classification::LogisticModel::Estimator().fit(features(), buys);
}

Regression::LinearModel::Model linearModel() {
  const DataFrameColumn y(L"y", Vector{5.1, 5.9, 9.2, 8.8, 13.1, 18.0, 10.9, 16.2, 15.8, 14.1});
  return Regression::LinearModel::Estimator().fit(features(), y);
}

// As a type of its own without state, the deleter is part of FittedModelPtr, which can therefore
// be built from the raw pointer alone.
struct FittedModelDelete {
  void operator()(Scoring::FittedModel* record) const {
    CSharp_delete_Vexaro_Scoring_FittedModel(record);
  }
};
using FittedModelPtr = std::unique_ptr<Scoring::FittedModel, FittedModelDelete>;

class ScoringExports : public RecordingCallbacks {};

TEST_F(ScoringExports, ScoreWithoutTheFlagIsScoreWithFlagZeroAndAnyFlagAddsPosteriors) {
  // Nothing is parsed into this record: iScore takes the model document as an argument, so a blank
  // record is enough.
  const FittedModelPtr record(CSharp_new_Vexaro_Scoring_FittedModel__SWIG_0());
  const Classification::LogisticModel::Model model = logisticModel();
  const WString data = features().toJson();
  // The list holds copies of both texts and lives as long as the loop, so the address of document
  // stays valid throughout the body.
  for (const WString& document : {model.toJSON(), model.toPMML()}) {
    const std::unique_ptr<WString> byDefault(
        CSharp_Vexaro_Scoring_FittedModel_iScore__SWIG_1(record.get(), &document, &data, 3));
    const std::unique_ptr<WString> flagZero(
        CSharp_Vexaro_Scoring_FittedModel_iScore__SWIG_0(record.get(), &document, &data, 3, 0));
    const std::unique_ptr<WString> flagOne(
        CSharp_Vexaro_Scoring_FittedModel_iScore__SWIG_0(record.get(), &document, &data, 3, 1));
    const std::unique_ptr<WString> flagTwo(
        CSharp_Vexaro_Scoring_FittedModel_iScore__SWIG_0(record.get(), &document, &data, 3, 2));
    ASSERT_NE(byDefault, nullptr);
    ASSERT_NE(flagOne, nullptr);
    // Leaving the flag out equals passing 0, and 2 acts like 1, so only zero or non-zero matters.
    EXPECT_EQ(*byDefault, *flagZero);
    EXPECT_EQ(*flagTwo, *flagOne);

    const DataFrame predictions = Parse::toDataFrame(*byDefault);
    EXPECT_EQ(predictions.getColNames(), StringVector({L"predictions"}));
    EXPECT_EQ(predictions(Vexaro::Util::all, std::size_t{0}).toStringVector(),
              model.predict(features())(Vexaro::Util::all, std::size_t{0}).toStringVector());
    const DataFrame withPosteriors = Parse::toDataFrame(*flagOne);
    // The posterior columns are named after the class labels and follow the predictions column in
    // the order no, yes.
    EXPECT_EQ(withPosteriors.getColNames(), StringVector({L"predictions", L"no", L"yes"}));
    const Vector yes = frameColumn(model.posteriorProbabilities(features()), L"yes");
    const Vector scoredYes = frameColumn(withPosteriors, L"yes");
    // The probabilities have passed through text, both as model coefficients and as results, so
    // they are compared with a tolerance.
    for (std::size_t row = 0; row < yes.size(); ++row)
      EXPECT_NEAR(scoredYes[row], yes[row], 1e-12) << row;
  }
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(ScoringExports, GenerateScoringModelReportsANullTextOnceAndIsUnsupported) {
  const FittedModelPtr record(CSharp_new_Vexaro_Scoring_FittedModel__SWIG_0());
  const WString a(L"{}"), b(L"[]"), d(L"{}");
  // Only the third of the four texts is null. One null report and no exception show that the call
  // ends at the argument check and does not go on to the error for an operation that is not
  // offered.
  EXPECT_EQ(
      CSharp_Vexaro_Scoring_FittedModel_iGenerateScoringModel(record.get(), &a, &b, nullptr, &d),
      nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  EXPECT_TRUE(reports().exceptions.empty());
  // With four real texts the call gets past the null check, and the refusal now arrives as an
  // exception with a message that names the alternative.
  EXPECT_EQ(CSharp_Vexaro_Scoring_FittedModel_iGenerateScoringModel(record.get(), &a, &b, &a, &d),
            nullptr);
  EXPECT_EQ(reports().exceptions,
            std::vector<std::string>{
                "generateScoringModel is not offered: a fitted model's own JSON or PMML document "
                "(toJSON, toPMML) is its scoring model, which score takes as it is."});
}

TEST_F(ScoringExports, FittedModelFieldsAreCopiedInAndBorrowedOut) {
  const FittedModelPtr record(CSharp_new_Vexaro_Scoring_FittedModel__SWIG_0());
  auto names = std::make_unique<StringVector>(StringVector{L"x1", L"x2"});
  CSharp_Vexaro_Scoring_FittedModel_iFeatureNames_set(record.get(), names.get());
  // The caller's list is changed and then freed after the set. The record must still hold x1 and
  // x2 alone, which shows that the setter made a copy.
  names->push_back(L"x3");
  names.reset();
  StringVector* held = CSharp_Vexaro_Scoring_FittedModel_iFeatureNames_get(record.get());
  EXPECT_EQ(*held, StringVector({L"x1", L"x2"}));
  // The getter lends the record's own list, so this push changes the record itself. The pointer
  // must not be deleted and is valid only while the record lives.
  held->push_back(L"x4");
  EXPECT_EQ(record->iFeatureNames, StringVector({L"x1", L"x2", L"x4"}));

  // A null value or a null record writes nothing.
  CSharp_Vexaro_Scoring_FittedModel_iFeatureNames_set(record.get(), nullptr);
  CSharp_Vexaro_Scoring_FittedModel_iModelName_set(record.get(), nullptr);
  const WString name(L"m");
  CSharp_Vexaro_Scoring_FittedModel_iModelName_set(nullptr, &name);
  // Still x1, x2 and x4: a null value leaves the field as it was and does not clear it.
  EXPECT_EQ(record->iFeatureNames.size(), 3u);
  EXPECT_TRUE(record->iModelName.empty());
  EXPECT_EQ(CSharp_Vexaro_Scoring_FittedModel_iTargetName_get(nullptr), nullptr);
}

TEST_F(ScoringExports, ParseReadsModelDocumentsAndRefusesBadTexts) {
  Regression::LinearModel::Model linear = linearModel();
  // The name has to be set before toPMML, because the record learns it only from the text.
  linear.setModelName(L"sales");
  const WString pmml = linear.toPMML();
  const FittedModelPtr record(CSharp_new_Vexaro_Scoring_FittedModel__SWIG_1(&pmml));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(*CSharp_Vexaro_Scoring_FittedModel_iFormat_get(record.get()), L"PMML");
  EXPECT_EQ(record->iType, L"regression");
  EXPECT_EQ(record->iAlgorithm, L"RegressionModel");
  EXPECT_EQ(record->iModelName, L"sales");
  EXPECT_EQ(record->iFeatureNames, StringVector({L"x1", L"x2"}));
  EXPECT_EQ(record->iFeatureTypes, StringVector({L"double", L"double"}));
  EXPECT_FALSE(record->iTargetName.empty());

  const WString json = logisticModel().toJSON();
  // Parsing into a record that is already filled replaces its fields: the format goes from PMML to
  // JSON and the type from regression to classification.
  CSharp_Vexaro_Scoring_FittedModel_iParse(record.get(), &json);
  EXPECT_EQ(record->iFormat, L"JSON");
  EXPECT_EQ(record->iType, L"classification");
  EXPECT_EQ(record->iFeatureNames, StringVector({L"x1", L"x2"}));
  EXPECT_TRUE(reports().exceptions.empty());

  // The body is the PMML that parsed above, cut at its root element, and only the text in front of
  // it is new. The entity is declared but not used in the body, so the declaration is enough for a
  // refusal.
  const std::wstring withDtd =
      L"<?xml version=\"1.0\"?><!DOCTYPE PMML [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" +
      pmml.substr(pmml.find(L"<PMML"));
  for (const WString& bad : {WString(withDtd), WString(L"<PMML><Regression"),
                             WString(L"{\"type\": 1}"), WString(L"/etc/passwd"), WString(L"")}) {
    // Clearing the reports on each turn lets the test expect exactly one exception for each text.
    // The format and type of the last good parse must survive, so a parse that overwrote them
    // before failing would be caught.
    forgetReports();
    CSharp_Vexaro_Scoring_FittedModel_iParse(record.get(), &bad);
    EXPECT_EQ(reports().exceptions.size(), 1u);
    EXPECT_EQ(record->iFormat, L"JSON");
    EXPECT_EQ(record->iType, L"classification");
  }
}

TEST_F(ScoringExports, UtilTellsTheScorerOfADocumentByItsContentOnly) {
  const WString logisticJson = logisticModel().toJSON(), logisticPmml = logisticModel().toPMML();
  const WString linearJson = linearModel().toJSON(), linearPmml = linearModel().toPMML();
  // A linear model counts as both predictor and regressor, a logistic one as classifier alone.
  // JSON and PMML of the same model must give the same answers.
  const struct {
    const WString* model;
    std::uint32_t classifier, predictor, regressor, transformer, forecaster;
  } cases[] = {{&logisticJson, 1, 0, 0, 0, 0},
               {&logisticPmml, 1, 0, 0, 0, 0},
               {&linearJson, 0, 1, 1, 0, 0},
               {&linearPmml, 0, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isClassifier(c.model), c.classifier);
    EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isPredictor(c.model), c.predictor);
    EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isRegressor(c.model), c.regressor);
    EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isTransformer(c.model), c.transformer);
    EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isForecaster(c.model), c.forecaster);
  }
  // A path is not read.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "scoring-util-model.json";
  { std::wofstream(file) << logisticJson; }
  // The stream above was closed at the end of its statement, so the file is complete by now. It
  // holds a classifier's JSON, and an answer of 1 below would mean that the path had been opened.
  const WString path(file.wstring());
  EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isClassifier(&path), 0u);
  std::filesystem::remove(file);
  // A yes-or-no result cannot be null, so a null text answers 0 and only the report tells it from
  // a real no.
  EXPECT_EQ(CSharp_Vexaro_Scoring_Util_isClassifier(nullptr), 0u);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
}

TEST_F(ScoringExports, PredictorScoresTheLinearModelPmml) {
  const Regression::LinearModel::Model model = linearModel();
  const WString pmml = model.toPMML();
  Scoring::Predictor* predictor = CSharp_new_Vexaro_Scoring_Predictor__SWIG_0();
  CSharp_Vexaro_Scoring_Predictor_iFromPMMLString(predictor, &pmml);
  const DataFrame data = features();
  const std::unique_ptr<DataFrame> scored(
      CSharp_Vexaro_Scoring_Predictor_predict(predictor, &data));
  ASSERT_NE(scored, nullptr);
  const Vector expected = frameColumn(model.predict(data), L"predictions");
  const Vector actual = frameColumn(*scored, L"predictions");
  ASSERT_EQ(actual.size(), expected.size());
  // The model's own predictions are the reference, so this checks that the coefficients survive
  // the way through PMML.
  for (std::size_t row = 0; row < actual.size(); ++row)
    EXPECT_NEAR(actual[row], expected[row], 1e-9) << row;
  // Both name lists are read through the returned pointers and not freed, since they belong to the
  // predictor.
  EXPECT_EQ(*CSharp_Vexaro_Scoring_Predictor_getColNames(predictor), StringVector({L"x1", L"x2"}));
  EXPECT_TRUE(CSharp_Vexaro_Scoring_Predictor_getIndexColNames(predictor)->empty());
  // A classifier document is refused by a predictor.
  const WString logistic = logisticModel().toJSON();
  CSharp_Vexaro_Scoring_Predictor_fromJSONString(predictor, &logistic);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  CSharp_delete_Vexaro_Scoring_Predictor(predictor);
}

TEST_F(ScoringExports, ClassifierSuccessSettingsDecideTheLabels) {
  const Classification::LogisticModel::Model model = logisticModel();
  const WString json = model.toJSON();
  Scoring::Classifier* classifier = CSharp_new_Vexaro_Scoring_Classifier__SWIG_0();
  CSharp_Vexaro_Scoring_Classifier_fromJSONString(classifier, &json);
  const DataFrame data = features();
  const Vector yes = frameColumn(model.posteriorProbabilities(data), L"yes");
  const WString success(L"yes");
  // The success class has to be set for the threshold to have a meaning: it names the label whose
  // probability is compared.
  CSharp_Vexaro_Scoring_Classifier_setSuccessClass(classifier, &success);
  const struct {
    double threshold;
  } cases[] = {{0.5}, {0.2}, {0.9}};
  for (const auto& c : cases) {
    CSharp_Vexaro_Scoring_Classifier_setSuccessProbability(classifier, c.threshold);
    const std::unique_ptr<DataFrame> labels(
        CSharp_Vexaro_Scoring_Classifier_predict(classifier, &data));
    ASSERT_NE(labels, nullptr);
    // A probability equal to the threshold still gives yes. A row at 0.3, for example, would be no
    // at 0.5, yes at 0.2 and no again at 0.9.
    for (std::size_t row = 0; row < yes.size(); ++row)
      EXPECT_EQ((*labels)(row, 0).toString(), yes[row] >= c.threshold ? L"yes" : L"no")
          << c.threshold << " " << row;
  }
  EXPECT_EQ(CSharp_Vexaro_Scoring_Classifier_setSuccessProbability(classifier, 1.5), nullptr);
  // The refused 1.5 leaves the last threshold of the loop in place.
  EXPECT_EQ(CSharp_Vexaro_Scoring_Classifier_getSuccessProbability(classifier), 0.9);
  const WString unknown(L"maybe");
  // The setter takes an unknown class without a report, and the failure comes with predict, where
  // the class is looked for in the model. The two exceptions are the threshold 1.5 and this
  // prediction.
  CSharp_Vexaro_Scoring_Classifier_setSuccessClass(classifier, &unknown);
  EXPECT_EQ(CSharp_Vexaro_Scoring_Classifier_predict(classifier, &data), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 2u);
  CSharp_delete_Vexaro_Scoring_Classifier(classifier);
}

TEST_F(ScoringExports, ClusterizerActsThroughThePredictorExports) {
  Scoring::Clusterizer* clusterizer = CSharp_new_Vexaro_Scoring_Clusterizer();
  // The cast leaves the address as it is, so the calls below rely on a Clusterizer's address also
  // serving as that of its Predictor part. A change to the class layout could break this.
  auto* asPredictor = reinterpret_cast<Scoring::Predictor*>(clusterizer);
  const WString name(L"segments");
  EXPECT_EQ(CSharp_Vexaro_Scoring_Predictor_setName(asPredictor, &name), asPredictor);
  EXPECT_EQ(*CSharp_Vexaro_Scoring_Predictor_getName(asPredictor), L"segments");

  const Clustering::CentroidModel centres(L"kMeans", StringVector{L"x1", L"x2"},
                                          {{0.0, 0.0}, {10.0, 10.0}});
  const WString json = centres.toJSON();
  // The cluster count is a demand on documents loaded afterwards. A value of 3 does not fit a
  // document with two centres, while 0 accepts what the document has, and the getter then returns
  // 2.
  EXPECT_EQ(CSharp_Vexaro_Scoring_Clusterizer_setNumClusters(clusterizer, 3), clusterizer);
  CSharp_Vexaro_Scoring_Predictor_fromJSONString(asPredictor, &json);
  EXPECT_EQ(reports().exceptions.size(), 1u);  // three clusters asked for, two given
  CSharp_Vexaro_Scoring_Clusterizer_setNumClusters(clusterizer, 0);
  CSharp_Vexaro_Scoring_Predictor_fromJSONString(asPredictor, &json);
  EXPECT_EQ(CSharp_Vexaro_Scoring_Clusterizer_getNumClusters(clusterizer), 2);

  DataFrame points;
  points.append(DataFrameColumn(L"x1", Vector{1, 9, -1}));
  points.append(DataFrameColumn(L"x2", Vector{2, 8, 0}));
  const std::unique_ptr<DataFrame> byPredictor(
      CSharp_Vexaro_Scoring_Predictor_predict(asPredictor, &points));
  const std::unique_ptr<DataFrame> byClusterizer(
      CSharp_Vexaro_Scoring_Clusterizer_predict__SWIG_0_0(clusterizer, &points));
  ASSERT_NE(byPredictor, nullptr);
  // Cluster numbers start at 1. The point (1, 2) has squared distance 5 to the centre (0, 0) and
  // 145 to (10, 10), so it gets 1; for (9, 8) the two are swapped and it gets 2.
  expectNumbersNear(frameColumn(*byPredictor, byPredictor->getColName(0).c_str()), {1, 2, 1}, 0);
  EXPECT_EQ(byPredictor->toJson(), byClusterizer->toJson());
  // Without a data argument the call returns the centres themselves, one row for each.
  const std::unique_ptr<DataFrame> centers(
      CSharp_Vexaro_Scoring_Clusterizer_predict__SWIG_1(clusterizer));
  ASSERT_NE(centers, nullptr);
  EXPECT_EQ(centers->getNumRows(), 2u);
  // Both pointers name one object, so there is one delete; freeing clusterizer as well would free
  // it twice.
  CSharp_delete_Vexaro_Scoring_Predictor(asPredictor);
}

// The bounds come from tests/bindings/csharp/reference/scoring-reference.py
// (NumPy and SciPy).
TEST_F(ScoringExports, ForecasterBoundsAgreeWithSciPy) {
  Smoothing::Exponential::Estimator estimator;
  // Half of each error moves the level, which starts at the first value. For the series 10, 12,
  // 11, 13, 12 the level runs 10, 11, 11, 12, 12, so the forecasts are 12 and the one-step errors
  // 0, 2, 0, 2, 0.
  estimator.fromKelvoString(L"{\"levelParam\": 0.5, \"numForecasts\": 3}");
  const DataFrameColumn series(L"sales", Vector{10, 12, 11, 13, 12});
  DataFrame frame;
  frame.append(series);
  const WString json = std::as_const(estimator).fit(frame)->toJSON();
  Scoring::Forecaster* forecaster = CSharp_new_Vexaro_Scoring_Forecaster__SWIG_0();
  CSharp_Vexaro_Scoring_Forecaster_fromJSONString(forecaster, &json);
  EXPECT_EQ(CSharp_Vexaro_Scoring_Forecaster_getNumForecasts(forecaster), 3);
  // The squared errors add up to 8 over five values, so the spread is sqrt(8 / 5) = 1.265. At
  // level 0.95 the normal quantile 1.960 gives 12 - 2.479 = 9.521 and 12 + 2.479 = 14.479. The
  // width is the same for each step ahead.
  const struct {
    double level;
    double lower, upper;
  } cases[] = {{0.95, 9.520819870781754, 14.479180129218246},
               {0.8, 10.378951245569798, 13.621048754430202}};
  for (const auto& c : cases) {
    CSharp_Vexaro_Scoring_Forecaster_setConfidenceLevel(forecaster, c.level);
    CSharp_Vexaro_Scoring_Forecaster_setNumForecasts(forecaster, 2);
    const std::unique_ptr<DataFrame> bounds(
        CSharp_Vexaro_Scoring_Forecaster_forecast__SWIG_1(forecaster, &series));
    ASSERT_NE(bounds, nullptr);
    expectNumbersNear(frameColumn(*bounds, L"forecast"), {12, 12}, 1e-12);
    expectNumbersNear(frameColumn(*bounds, L"lower"), {c.lower, c.lower}, 1e-12);
    expectNumbersNear(frameColumn(*bounds, L"upper"), {c.upper, c.upper}, 1e-12);
  }
  const std::unique_ptr<DataFrame> residuals(
      CSharp_Vexaro_Scoring_Forecaster_transform__SWIG_1(forecaster, &series));
  expectNumbersNear(frameColumn(*residuals, L"residual"), {0, 2, 0, 2, 0}, 1e-12);

  // The document was fitted for three forecasts. Asking for two worked above; four passes the
  // setter and is refused when the forecast is made.
  CSharp_Vexaro_Scoring_Forecaster_setNumForecasts(forecaster, 4);
  EXPECT_EQ(CSharp_Vexaro_Scoring_Forecaster_forecast__SWIG_1(forecaster, &series), nullptr);
  EXPECT_EQ(CSharp_Vexaro_Scoring_Forecaster_setConfidenceLevel(forecaster, 1.0), nullptr);
  const DataFrameColumn shorter(L"sales", Vector{10, 12});
  // One forecast is within the limit again, so the null below comes from the series, which has two
  // values where the model was fitted on five.
  CSharp_Vexaro_Scoring_Forecaster_setNumForecasts(forecaster, 1);
  EXPECT_EQ(CSharp_Vexaro_Scoring_Forecaster_forecast__SWIG_1(forecaster, &shorter), nullptr);
  // One report each for the four forecasts, the level 1.0 and the short series.
  EXPECT_EQ(reports().exceptions.size(), 3u);

  // score gives the same forecasts.
  const FittedModelPtr record(CSharp_new_Vexaro_Scoring_FittedModel__SWIG_0());
  const WString noData(L"");
  const std::unique_ptr<WString> scored(
      CSharp_Vexaro_Scoring_FittedModel_iScore__SWIG_1(record.get(), &json, &noData, 3));
  ASSERT_NE(scored, nullptr);
  // All three forecasts of the document come back although the forecaster was last set to one:
  // score works from the document and knows nothing of that object's settings.
  expectNumbersNear(frameColumn(Parse::toDataFrame(*scored), L"forecast"), {12, 12, 12}, 1e-12);
  CSharp_delete_Vexaro_Scoring_Forecaster(forecaster);
}

}  // namespace scoring_exports
